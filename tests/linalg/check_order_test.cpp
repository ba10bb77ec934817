// The order of the argument checks of the factorisations and solves: sizes,
// then trailing dimensions, then the right-hand sides and their arrays (the
// options first where a routine has them). Each pair of neighbouring checks
// is made to fail at once; the earlier one must be reported.
#include <gtest/gtest.h>

#include "support/check_order.h"
#include "zorvane/f01.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"

namespace {

using zor::test::BadArgs;
using zor::test::RecordChecks;

// Values that fail their own check whatever the others hold.
constexpr Integer kBadN = -1;      // n < 1 (and below every dimension)
constexpr Integer kBadTd = -7;     // below every n and nrhs tried, the bad ones included
constexpr Integer kBadM = -5;      // m < n for n = 3 and for n = -1
constexpr Integer kBadOption = 7;  // outside every option's values

TEST(CheckOrder, FactorisationsAndSolves) {
    const std::vector<RecordChecks> family = {
        {"f03afc", 2, [](BadArgs b, ZorError *f) {
             double d1 = 0.0;
             Integer id = 0;
             f03afc(b[0] ? kBadN : 3, nullptr, b[1] ? kBadTd : 3, nullptr, &d1, &id, f);
         }},
        {"f03aec", 2, [](BadArgs b, ZorError *f) {
             double d1 = 0.0;
             Integer id = 0;
             f03aec(b[0] ? kBadN : 3, nullptr, b[1] ? kBadTd : 3, nullptr, &d1, &id, f);
         }},
        {"f03ahc", 2, [](BadArgs b, ZorError *f) {
             Complex d1{0.0, 0.0};
             Integer id = 0;
             f03ahc(b[0] ? kBadN : 3, nullptr, b[1] ? kBadTd : 3, nullptr, &d1, &id, f);
         }},
        {"f01bnc", 2, [](BadArgs b, ZorError *f) { f01bnc(b[0] ? kBadN : 3, nullptr, b[1] ? kBadTd : 3, nullptr, f); }},
        {"f04arc", 2, [](BadArgs b, ZorError *f) { f04arc(b[0] ? kBadN : 3, nullptr, b[1] ? kBadTd : 3, nullptr, nullptr, f); }},
        {"f04ajc", 4, [](BadArgs b, ZorError *f) {
             f04ajc(b[0] ? kBadN : 3, b[2] ? kBadN : 2, nullptr, b[1] ? kBadTd : 3, nullptr, nullptr,
                    b[3] ? kBadTd : 2, f);
         }},
        {"f04akc", 4, [](BadArgs b, ZorError *f) {
             f04akc(b[0] ? kBadN : 3, b[2] ? kBadN : 2, nullptr, b[1] ? kBadTd : 3, nullptr, nullptr,
                    b[3] ? kBadTd : 2, f);
         }},
        {"f04agc", 5, [](BadArgs b, ZorError *f) {
             f04agc(b[0] ? kBadN : 3, b[2] ? kBadN : 2, nullptr, b[1] ? kBadTd : 3, nullptr, nullptr,
                    b[3] ? kBadTd : 2, nullptr, b[4] ? kBadTd : 2, f);
         }},
        {"f04adc", 5, [](BadArgs b, ZorError *f) {
             f04adc(b[0] ? kBadN : 3, b[2] ? kBadN : 2, nullptr, b[1] ? kBadTd : 3, nullptr,
                    b[3] ? kBadTd : 2, nullptr, b[4] ? kBadTd : 2, f);
         }},
        {"f04awc", 5, [](BadArgs b, ZorError *f) {
             f04awc(b[0] ? kBadN : 3, b[2] ? kBadN : 2, nullptr, b[1] ? kBadTd : 3, nullptr, nullptr,
                    b[3] ? kBadTd : 2, nullptr, b[4] ? kBadTd : 2, f);
         }},
        {"f01qcc", 3, [](BadArgs b, ZorError *f) {
             f01qcc(b[0] ? kBadM : 4, b[1] ? kBadN : 3, nullptr, b[2] ? kBadTd : 3, nullptr, f);
         }},
        {"f01qdc", 7, [](BadArgs b, ZorError *f) {
             f01qdc(b[0] ? kBadOption : Zor_Trans, b[1] ? kBadOption : Zor_ScalarsSeparate, b[2] ? kBadM : 4,
                    b[3] ? kBadN : 3, nullptr, b[4] ? kBadTd : 3, nullptr, b[5] ? kBadN : 2, nullptr,
                    b[6] ? kBadTd : 2, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
