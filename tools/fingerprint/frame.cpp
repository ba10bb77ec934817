// The fingerprint's cases of the frame chapters: the error exit (p01), the
// machine constants (x02), the inner product (x03), strings and printed
// output (x04), the clock (x05, read through a fixed clock), identification
// (a00), complex arithmetic (a02) and sorting and searching (m01). Output
// that goes to a file is written in a directory of its own, read back and
// removed, so that nothing depends on the time or the working directory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/alloc.h"
#include "frame/platform.h"
#include "tools/fingerprint/fingerprint.h"
#include "tools/fingerprint/scratch_dir.h"

namespace fingerprint {

namespace {

// Drives the support routines (errors, constants, printing, clock, complex arithmetic, sorting)
// over fixed inputs and hashes what comes back, including text collected through callbacks, a
// memory stream and scratch files. Values that could differ between equal runs are normalised or
// left out: addresses become offsets or null tests, and tied elements of the unstable sorts are
// hashed without their positions. Hooks and the global handler pointer are reset by the case that
// sets them, so the cases do not affect each other through them. Function templates turn one loop
// into an entry per complex routine.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ------------------------------------------------------------------ p01
// The handler sees the text, code and routine of every report.
Hash *g_handler_hash = nullptr;
// The handler signature has no argument for user data, so the hash is reached through
// g_handler_hash; with no hash set, a report is ignored. The tag "handler:" separates these bytes
// from those of the record, and text() skips a null routine name.
void hashing_handler(const char *text, Integer code, const char *routine) {
    if (g_handler_hash == nullptr) return;
    g_handler_hash->text("handler:");
    g_handler_hash->text(text);
    g_handler_hash->num(code);
    g_handler_hash->text(routine);
}

// Six texts, four codes, print off and on, and handler off and on make 96 combinations, each run
// with a record and again without one.
void error_exit(Hash &h) {
    g_handler_hash = &h;
    const char *texts[] = {nullptr, "ZE_SOMETHING: a text of its own", "ZW_WARN: a warning", "short", "abcdeE",
                           "abcdeW"};
    const Integer codes[] = {ZE_NOERROR, ZE_BAD_PARAM, ZE_ALLOC_FAIL, 1};
    for (const char *t : texts)
        for (Integer code : codes)
            for (int print = 0; print < 2; ++print)
                for (int handler = 0; handler < 2; ++handler) {
                    ZorError e = fresh();
                    e.print = print;
                    e.handler = handler ? hashing_handler : nullptr;
                    p01acc(t, code, "p01xyz", &e);
                    h.record(e);
                    // Without a record there is nothing to hash; the call exercises the path where
                    // the record is null, and in half the cases the routine name too.
                    p01acc(t, code, handler ? nullptr : "p01xyz", nullptr);
                }
    // A text lying in the record's own message, and one longer than the record.
    ZorError e = fresh();
    // Source and destination of the message are the same buffer here, so p01acc must cope with
    // overlap. The record is not refreshed before the long text, which therefore meets what this
    // call left behind.
    std::strcpy(e.message, "ZE_OWN: the record's own text");
    p01acc(e.message, ZE_BAD_PARAM, "p01xyz", &e);
    h.record(e);
    std::string lng(700, 'x');
    p01acc(lng.c_str(), ZE_BAD_PARAM, "p01xyz", &e);
    h.record(e);
    // h belongs to the caller; a pointer kept past this function could be used by a later report
    // after the hash is gone.
    g_handler_hash = nullptr;
}

// ------------------------------------------------------------------ x02
void machine_constants(Hash &h) {
    h.num(x02ajc());
    h.num(x02akc());
    h.num(x02alc());
    h.num(x02amc());
    h.num(x02ahc());
}

// ------------------------------------------------------------------ x03
void inner_product(Hash &h) {
    const Integer lens[] = {-1, 0, 1, 2, 7, 64, 1000};
    // Large enough for the longest run: 1000 elements at stride 3 reach index 2997.
    std::vector<double> a(3000), b(3000);
    Lcg g(3);
    g.fill(a.data(), a.size());
    g.fill(b.data(), b.size());
    // Cancelling terms, where double length shows.
    for (int i = 0; i < 64; i += 2) {
        a[i] = 1e16 * (i + 1);
        a[i + 1] = -a[i];
        b[i + 1] = b[i];
    }
    for (Integer n : lens)
        for (Integer sa : {1, 2, 0, -1})
            for (Integer sb : {1, 3, 0})
                for (Zor_Boolean ext : {0, 1})
                    for (double init : {0.0, 1.0, -1e-20}) {
                        double hi = -7.0, lo = -7.0;
                        ZorError e = fresh();
                        // The low part of the starting value is too small to survive in one
                        // double: 1.0 + 1e-17 rounds to 1.0. It can matter just where the two
                        // halves are kept apart.
                        x03aac(a.data(), 3000, b.data(), 3000, n, sa, sb, init, init * 1e-17, &hi, &lo, ext, &e);
                        h.num(hi);
                        h.num(lo);
                        h.record(e);
                    }
    double hi = 0.0, lo = 0.0;
    // A stride of 0 and no record: whatever the routine decides can be seen in hi and lo alone.
    x03aac(a.data(), 3000, b.data(), 3000, 5, 0, 1, 0.0, 0.0, &hi, &lo, 1, nullptr);
    h.num(hi);
    h.num(lo);
}

// ------------------------------------------------------------------ x04
void letter_case(Hash &h) {
    // Both conversions work in place, the second on the result of the first. The text ends in two
    // bytes outside ASCII, which are negative where char is signed.
    char s[] = "Mixed Case 123 _-+ zZ aA\t\xe9\x80";
    x04bbz(s);
    h.text(s);
    x04bcz(s);
    h.text(s);
    char empty[] = "";
    x04bbz(empty);
    x04bcz(empty);
    h.text(empty);
}

// Carries the hash through the untyped data pointer of the print control; print_function casts it
// back, so data must point to a PrintCalls that outlives the calls.
struct PrintCalls {
    Hash *h;
};
void print_function(const char *text, Integer msgno, void *data) {
    Hash &h = *static_cast<PrintCalls *>(data)->h;
    h.text("function:");
    h.text(text);
    h.num(msgno);
}

void print_file(Hash &h) {
    ScratchDir dir;
    // A fixed text goes in instead of the output, so a run without the directory differs visibly
    // from one that had it.
    if (!dir.ok()) {
        h.text("no scratch directory");
        return;
    }
    PrintCalls calls{&h};
    Zor_PrintControl with_function;
    std::memset(&with_function, 0, sizeof with_function);
    with_function.print = 1;
    with_function.data = &calls;
    with_function.function = print_function;
    // Copied from the first control, so the two differ just in the print flag and the function.
    Zor_PrintControl silent = with_function;
    silent.print = 0;
    silent.function = nullptr;
    const Zor_PrintControl *controls[] = {nullptr, &with_function, &silent};
    const char *chapters[] = {"E04", "G13"};
    for (const char *chapter : chapters)
        for (const Zor_PrintControl *c : controls) {
            // A new zeroed state for each of the six pairs of chapter and control, then shared by
            // the ten calls below, so that later calls meet the file state left by the first.
            Zor_PrintFile pf;
            std::memset(&pf, 0, sizeof pf);
            std::strcpy(pf.name, "report.txt");
            pf.chapter = chapter;
            x04baz(&pf, "A given text, written as it is: %d %s\n", 0, c);
            // A null text leaves the message to be chosen by number; 100000 and -1 lie far outside
            // the run of small numbers.
            for (Integer msgno : {0, 1, 2, 5, 17, 40, 100, 100000, -1}) x04baz(&pf, nullptr, msgno, c);
            h.num(pf.opened);
            h.num(pf.to_stdout);
            h.num(pf.to_stderr);
            h.num(pf.error);
            // Done within the loop because the next pair writes to the same name.
            dir.take(h, "report.txt");
        }
    // A file that cannot be opened for appending: a directory of that name.
    if (mkdir("blocked", 0700) == 0) {
        Zor_PrintFile pf;
        std::memset(&pf, 0, sizeof pf);
        std::strcpy(pf.name, "blocked");
        pf.chapter = "E04";
        // Two calls on one state: the second shows how the routine behaves once the first has
        // failed to open the file.
        x04baz(&pf, "text\n", 0, nullptr);
        x04baz(&pf, "more\n", 0, nullptr);
        h.num(pf.opened);
        h.num(pf.error);
        rmdir("blocked");
    }
    // The debug trace file.
    x04aaz("first line\n");
    x04aaz("second, no newline");
    x04aaz("");
    dir.take(h, "ZorDebug_file");
}

// ------------------------------------------------------------------ x05
std::time_t fixed_clock() { return 1234567890; }
// Larger than 2147483647, so it does not fit a signed 32-bit integer.
std::time_t late_clock() { return static_cast<std::time_t>(4102444800LL); }
// The value std::time returns when no time is available.
std::time_t failing_clock() { return -1; }

void clock_reading(Hash &h) {
    for (zor::platform::ClockHook hook : {fixed_clock, late_clock, failing_clock}) {
        zor::platform::set_clock_hook(hook);
        h.num(x05aac());
    }
    // Otherwise the last hook, the failing one, would stay installed for the cases that run later.
    zor::platform::set_clock_hook(nullptr);
}

// ------------------------------------------------------------------ a00
void identification(Hash &h) {
    // The result of this call is not hashed.
    a00aac();
    char *buf = nullptr;
    std::size_t len = 0;
    std::FILE *f = open_memstream(&buf, &len);
    if (f != nullptr) {
        a00abc(f);
        // Closing comes first: a memory stream guarantees buf and len after a flush or close. The
        // buffer is then the caller's to free.
        std::fclose(f);
        h.bytes(buf, len);
        std::free(buf);
    }
}

// ------------------------------------------------------------------ a02
// Complex values of every kind: zeros of both signs, ordinary, tiny, huge,
// infinite and NaN parts.
std::vector<Complex> complex_values() {
    // Chosen for the limits of double: 1e300 overflows when squared and 1e-300 underflows, -4e-310
    // is subnormal, and exp(710) is just past the largest finite value, as is exp(2 * 355.5).
    const double parts[] = {0.0, -0.0, 1.0, -1.0, 0.5, -2.5, 3.0, 1e-300, -4e-310, 1e300, -1.7e308, 710.0, 355.5,
                            kInf, -kInf, kNaN};
    // 16 * 16 combinations and 40 random values in [-8, 8) make 296.
    std::vector<Complex> v;
    for (double re : parts)
        for (double im : parts) v.push_back(Complex{re, im});
    Lcg g(11);
    for (int i = 0; i < 40; ++i) {
        const double re = g.next() * 8.0, im = g.next() * 8.0;
        v.push_back(Complex{re, im});
    }
    return v;
}

void hash_complex(Hash &h, Complex z) {
    h.num(z.re);
    h.num(z.im);
}

// The routine is a template argument, not a parameter, so each instance is a plain function of the
// type Entry::run expects.
template <Complex (*F)(Complex)>
void complex_unary(Hash &h) {
    for (Complex z : complex_values()) hash_complex(h, F(z));
}

template <double (*F)(Complex)>
void complex_real(Hash &h) {
    for (Complex z : complex_values()) h.num(F(z));
}

template <Complex (*F)(Complex, Complex)>
void complex_binary(Hash &h) {
    const std::vector<Complex> v = complex_values();
    // Taking every third left operand keeps the work down: 99 * 296 = 29304 pairs instead of
    // 87616. As 3 and 16 have no common factor, the left operands still run through all 16
    // imaginary parts of the grid.
    for (std::size_t i = 0; i < v.size(); i += 3)
        for (Complex w : v) hash_complex(h, F(v[i], w));
}

template <Integer (*F)(Complex, Complex)>
void complex_compare(Hash &h) {
    // The same operands as in complex_binary, but the result is a single Integer for each pair.
    const std::vector<Complex> v = complex_values();
    for (std::size_t i = 0; i < v.size(); i += 3)
        for (Complex w : v) h.num(F(v[i], w));
}

template <Complex (*F)(Complex, double)>
void complex_real_power(Hash &h) {
    for (Complex z : complex_values())
        for (double x : {0.0, 1.0, -1.0, 0.5, 2.0, -3.5, 1e10, kInf, kNaN}) hash_complex(h, F(z, x));
}

void complex_make(Hash &h) {
    const double parts[] = {0.0, -0.0, 1.5, kInf, kNaN};
    for (double re : parts)
        for (double im : parts) hash_complex(h, a02bac(re, im));
}

void complex_int_power(Hash &h) {
    // Negative exponents meet zero bases here, and 1000 and -1000 drive most moduli other than 1
    // out of range.
    for (Complex z : complex_values())
        for (Integer n : {0, 1, -1, 2, 3, -4, 17, 1000, -1000}) hash_complex(h, a02ddc(z, n));
}

// ------------------------------------------------------------------ m01
// Values with ties (-0.0 and 0.0) and NaNs are sorted too; since the
// unstable sorts place tied elements by a pivot seed carried from call to
// call, their results are hashed with every tie read as one value, so the
// order of entries does not matter.
void hash_sorted(Hash &h, const double *x, std::size_t n) {
    // A NaN goes in as the text "nan", so neither hash column depends on its sign or payload; -0.0
    // is replaced by 0.0.
    for (std::size_t i = 0; i < n; ++i) {
        const double v = x[i] == 0.0 ? 0.0 : x[i];
        if (v != v)
            h.text("nan");
        else
            h.num(v);
    }
}

std::vector<double> sort_input(std::uint32_t n, int kind) {
    // One element even for n = 0, so that data() points at real storage; callers pass n itself to
    // the routines.
    std::vector<double> v(n > 0 ? n : 1);
    Lcg g(n * 7 + static_cast<std::uint64_t>(kind));
    for (auto &x : v) {
        switch (kind) {
            // Kind 1 has just the eight values -4 to 3. Kind 2 turns about one draw in ten into a
            // NaN, as [-1, -0.8) is a tenth of the range, and draws again for the others. The
            // default counts down from the length to 1.
            case 0: x = g.next(); break;                        // distinct
            case 1: x = std::floor(g.next() * 4.0); break;      // many ties
            case 2: x = g.next() < -0.8 ? kNaN : g.next(); break;  // NaNs
            default: x = static_cast<double>(v.size()) - static_cast<double>(&x - v.data()); break;  // reversed
        }
    }
    // Gives kind 1 a zero with its sign set, which compares equal to 0.0 but has other bits.
    if (kind == 1 && n > 3) v[1] = -0.0;
    return v;
}

const std::uint32_t kSortLens[] = {0, 1, 2, 3, 15, 16, 17, 31, 100, 1000, 5000};

void sort_doubles(Hash &h) {
    for (std::uint32_t n : kSortLens)
        for (int kind = 0; kind < 4; ++kind)
            for (Integer order : {Integer{Zor_SortAscending}, Integer{Zor_SortDescending}, Integer{7}}) {
                // Rebuilt for each order, as the sort works in place.
                std::vector<double> v = sort_input(n, kind);
                ZorError e = fresh();
                m01cac(v.data(), n, order, &e);
                hash_sorted(h, v.data(), n);
                h.record(e);
            }
    double one = 1.0;
    ZorError e = fresh();
    // 536870912 doubles of 8 bytes are 2^32 bytes, one more than 32 bits can count. Just one
    // double stands behind the pointer, so the case relies on the count being refused before an
    // element is read.
    m01cac(&one, 536870912u, Zor_SortAscending, &e);
    h.record(e);
    m01cac(&one, 0, Zor_SortAscending, nullptr);
}

// Elements of 16 bytes: a key and the element's first position.
struct Item {
    double key;
    std::int64_t tag;
};
// Compares keys alone, so items with equal keys count as ties whatever their tags.
Integer compare_items(const void *a, const void *b) {
    const double x = static_cast<const Item *>(a)->key, y = static_cast<const Item *>(b)->key;
    return x < y ? -1 : x > y ? 1 : 0;
}
// A NaN is neither less nor greater, so it compares equal to everything, which is what a search
// for a NaN key meets.
Integer compare_doubles(const void *a, const void *b) {
    const double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

std::vector<Item> items(std::uint32_t n, int kind) {
    const std::vector<double> keys = sort_input(n, kind == 2 ? 1 : kind);
    std::vector<Item> v(keys.size());
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = Item{keys[i], static_cast<std::int64_t>(i)};
    return v;
}

// m01csc (unstable: keys only) and m01ctc (stable: keys and tags), with
// positive and negative strides and the argument errors.
template <bool Stable>
void sort_elements(Hash &h) {
    for (std::uint32_t n : kSortLens)
        for (int kind = 0; kind < 2; ++kind)
            for (Integer order : {Integer{Zor_SortAscending}, Integer{Zor_SortDescending}})
                for (int reversed = 0; reversed < 2; ++reversed) {
                    std::vector<Item> v = items(n, kind);
                    // With a negative stride the first element is the last in memory: for n = 3
                    // the routine starts at v[2] and steps down to v[0]. The hash still reads v
                    // upwards, so an ascending sort appears falling.
                    void *first = reversed && n > 0 ? static_cast<void *>(&v[n - 1]) : static_cast<void *>(v.data());
                    // sizeof is unsigned, so it is turned into an Integer before the minus sign;
                    // negating it directly would give a huge positive number.
                    const Integer stride = reversed ? -Integer{sizeof(Item)} : Integer{sizeof(Item)};
                    ZorError e = fresh();
                    if (Stable)
                        m01ctc(first, n, sizeof(Item), stride, compare_items, order, &e);
                    else
                        m01csc(first, n, sizeof(Item), stride, compare_items, order, &e);
                    for (std::size_t i = 0; i < n; ++i) {
                        // Distinct keys fix every position, so the tags can be hashed even for the
                        // unstable sort; with ties just the stable sort determines them.
                        if (Stable || kind == 0) {
                            h.num(v[i].key);
                            h.bytes(&v[i].tag, sizeof v[i].tag);
                        } else {
                            hash_sorted(h, &v[i].key, 1);  // ties (0.0 and -0.0) in any order
                        }
                    }
                    h.record(e);
                }
    // Argument errors: order, sizes and strides.
    Item one[4] = {};
    // Strides of 8 and -8 are shorter than the 16-byte elements, so neighbours would overlap. The
    // last two rows hold no fault, just counts of 0 and 1.
    const struct {
        std::uint32_t n, size;
        Integer stride, order;
    } bad[] = {{2, 16, 16, 9}, {536870912u, 16, 16, 0}, {2, 0, 16, 0}, {2, 16, 0, 0}, {2, 16, 8, 0},
               {2, 16, -8, 0}, {0, 16, 16, 0}, {1, 16, 16, 0}};
    for (const auto &b : bad) {
        ZorError e = fresh();
        if (Stable)
            m01ctc(one, b.n, b.size, b.stride, compare_items, b.order, &e);
        else
            m01csc(one, b.n, b.size, b.stride, compare_items, b.order, &e);
        h.record(e);
    }
    // Allocation failure of the stable sort's index space.
    if (Stable) {
        std::vector<Item> v = items(100, 0);
        zor::testing::fail_allocation(1);
        ZorError e = fresh();
        m01ctc(v.data(), 100, sizeof(Item), sizeof(Item), compare_items, Zor_SortAscending, &e);
        zor::testing::fail_allocation(0);
        h.record(e);
    }
}

// Ranks (m01dsc), their inverse (m01zac) and the reordering (m01esc).
void rank_and_reorder(Hash &h) {
    for (std::uint32_t n : kSortLens)
        for (int kind = 0; kind < 3; ++kind)
            for (Integer order : {Integer{Zor_SortAscending}, Integer{Zor_SortDescending}, Integer{3}}) {
                // Kind 2 would bring in NaNs, which compare_doubles calls equal to everything and
                // so cannot be ordered; it runs the data of kind 1 instead.
                std::vector<double> v = sort_input(n, kind == 2 ? 1 : kind);
                // One entry more than the data, all preset to 0xdead, and hashed in full, so a
                // write past the last rank would show.
                std::vector<uint32_t> rank(v.size() + 1, 0xdeadu);
                ZorError e = fresh();
                m01dsc(v.data(), n, sizeof(double), compare_doubles, order, rank.data(), &e);
                h.bytes(rank.data(), rank.size() * sizeof(uint32_t));
                h.record(e);
                e = fresh();
                // Works on the ranks in place, and the reordering below reads the result. The
                // three calls form a chain: a change in one shows in the hashes after it too.
                m01zac(rank.data(), n, &e);
                h.bytes(rank.data(), rank.size() * sizeof(uint32_t));
                h.record(e);
                e = fresh();
                m01esc(v.data(), n, sizeof(double), sizeof(double), rank.data(), &e);
                h.array(v.data(), n);
                h.record(e);
            }
    // Not a permutation; a stride of 0; too many.
    std::uint32_t rank[4] = {0, 2, 2, 1};
    double x[4] = {4.0, 3.0, 2.0, 1.0};
    ZorError e = fresh();
    m01zac(rank, 4, &e);
    h.bytes(rank, sizeof rank);
    h.record(e);
    e = fresh();
    m01esc(x, 4, sizeof(double), sizeof(double), rank, &e);
    h.array(x, 4);
    h.record(e);
    e = fresh();
    m01dsc(x, 4, 0, compare_doubles, Zor_SortAscending, rank, &e);
    h.record(e);
    e = fresh();
    // The array has four entries, so this too relies on the count being refused first.
    m01zac(rank, 536870912u, &e);
    h.record(e);
}

// A linked list of nodes: key, then the link at an offset.
struct Node {
    double key;
    std::int64_t tag;
    Node *next;
};
// Works because key lies at offset 0 in both Node and Item; it must stay the first member.
Integer compare_nodes(const void *a, const void *b) {
    return compare_items(a, b);
}

void sort_list(Hash &h) {
    for (std::uint32_t n : {0u, 1u, 2u, 7u, 100u, 1000u})
        for (int kind = 0; kind < 2; ++kind)
            for (Integer order : {Integer{Zor_SortAscending}, Integer{Zor_SortDescending}, Integer{5}}) {
                const std::vector<double> keys = sort_input(n, kind);
                // Sized before the links are set: growing the vector afterwards would move the
                // nodes and leave the links dangling.
                std::vector<Node> nodes(keys.size());
                for (std::size_t i = 0; i < nodes.size(); ++i)
                    nodes[i] = Node{keys[i], static_cast<std::int64_t>(i), i + 1 < n ? &nodes[i + 1] : nullptr};
                void *head = n > 0 ? &nodes[0] : nullptr;
                ZorError e = fresh();
                m01cuc(&head, offsetof(Node, next), compare_nodes, order, &e);
                // Follows the links, not the array, since the sort may relink nodes. Keys and tags
                // are both hashed, so the order of tied nodes is part of the fingerprint.
                for (const Node *p = static_cast<const Node *>(head); p != nullptr; p = p->next) {
                    h.num(p->key);
                    h.bytes(&p->tag, sizeof p->tag);
                }
                h.record(e);
            }
    // A loop in the links.
    Node a{1.0, 0, nullptr}, b{0.0, 1, nullptr};
    a.next = &b;
    b.next = &a;
    // After this call just the head and the record are hashed; walking the list as above might
    // never end if the loop is still there.
    void *head = &a;
    ZorError e = fresh();
    m01cuc(&head, offsetof(Node, next), compare_nodes, Zor_SortAscending, &e);
    h.num(static_cast<Integer>(head == &a));
    h.record(e);
}

void search(Hash &h) {
    std::vector<double> v = sort_input(1000, 1);
    std::vector<double> asc = v;
    m01cac(asc.data(), 1000, Zor_SortAscending, nullptr);
    std::vector<double> desc = v;
    m01cac(desc.data(), 1000, Zor_SortDescending, nullptr);
    // The data are whole numbers from -4 to 3, so -5 lies below them all, -0.5 and 0.5 fall
    // between them, and the others can meet long runs of ties.
    const double keys[] = {-5.0, -1.0, -0.5, 0.0, 0.5, 1.0, 3.0, kNaN};
    for (std::uint32_t n : {0u, 1u, 2u, 17u, 1000u})
        for (Integer order : {Integer{Zor_SortAscending}, Integer{Zor_SortDescending}})
            for (Zor_Boolean fin : {0, 1})
                for (double key : keys)
                    for (int reversed = 0; reversed < 2; ++reversed) {
                        const std::vector<double> &d = order == Zor_SortAscending ? asc : desc;
                        const double *base = d.data();
                        // The reversed view starts at the last of the n elements and steps down
                        // through the same memory.
                        const void *first = reversed && n > 0 ? base + (n - 1) : base;
                        const Integer stride = reversed ? -Integer{sizeof(double)} : Integer{sizeof(double)};
                        // A reversed view is sorted the other way.
                        const Integer ord = reversed ? 1 - order : order;
                        const void *match = &h;
                        ZorError e = fresh();
                        const Zor_Boolean found = m01fsc(&key, first, n, stride, compare_doubles, ord, fin, &match, &e);
                        h.num(found);
                        // Addresses change from run to run, so the match is hashed as an offset
                        // from the start of the array, with -1 for no match.
                        const long at = match == nullptr ? -1 : static_cast<const double *>(match) - base;
                        h.bytes(&at, sizeof at);
                        h.record(e);
                    }
    const struct {
        std::uint32_t n;
        Integer stride, order;
        Zor_Boolean fin;
    } bad[] = {{4, 8, 7, 0}, {4, 8, 0, 5}, {536870912u, 8, 0, 0}, {4, 0, 0, 0}, {4, 2147483647, 0, 0}};
    for (const auto &b : bad) {
        // Starts as a pointer that is not null, so the test below shows whether a refused call
        // cleared it; the address itself is not hashed.
        const void *match = &h;
        ZorError e = fresh();
        const double key = 1.0;
        h.num(m01fsc(&key, asc.data(), b.n, b.stride, compare_doubles, b.order, b.fin, &match, &e));
        h.num(static_cast<Integer>(match == nullptr));
        h.record(e);
    }
}

const Entry kEntries[] = {
    {"p01acc", error_exit},
    {"x02ajc", machine_constants, "x02akc x02alc x02amc x02ahc"},
    {"x03aac", inner_product},
    {"x04bbz", letter_case, "x04bcz"},
    {"x04baz", print_file, "x04aaz"},
    {"x05aac", clock_reading},
    {"a00aac", identification, "a00abc"},
    {"a02bac", complex_make},
    {"a02bbc", complex_real<a02bbc>},
    {"a02bcc", complex_real<a02bcc>},
    {"a02cac", complex_binary<a02cac>},
    {"a02cbc", complex_binary<a02cbc>},
    {"a02ccc", complex_binary<a02ccc>},
    {"a02cdc", complex_binary<a02cdc>},
    {"a02cec", complex_unary<a02cec>},
    {"a02cfc", complex_unary<a02cfc>},
    {"a02cgc", complex_compare<a02cgc>},
    {"a02chc", complex_compare<a02chc>},
    {"a02dac", complex_real<a02dac>},
    {"a02dbc", complex_real<a02dbc>},
    {"a02dcc", complex_unary<a02dcc>},
    {"a02ddc", complex_int_power},
    {"a02dec", complex_real_power<a02dec>},
    {"a02dfc", complex_binary<a02dfc>},
    {"a02dgc", complex_unary<a02dgc>},
    {"a02dhc", complex_unary<a02dhc>},
    {"a02djc", complex_unary<a02djc>},
    {"a02dkc", complex_unary<a02dkc>},
    {"a02dlc", complex_unary<a02dlc>},
    {"a02eic", complex_real_power<a02eic>},
    {"a02ejc", complex_real_power<a02ejc>},
    {"m01cac", sort_doubles},
    {"m01csc", sort_elements<false>},
    {"m01ctc", sort_elements<true>},
    {"m01dsc", rank_and_reorder, "m01zac m01esc"},
    {"m01cuc", sort_list},
    {"m01fsc", search},
};

}  // namespace

// The count is taken from the array, so a new entry needs no other change here.
const Table kFrame = {kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace fingerprint
