/*
 * Scope guards that set a hook, handler pointer or allocation countdown when built and reset it
 * when destroyed, without restoring an earlier one, so two of a kind must not overlap.
 */
#include "support/capture.h"

#include <cstring>

#include "frame/alloc.h"
#include "frame/platform.h"

namespace zor::test {

BoxCapture::BoxCapture() { platform::set_box_hook(&BoxCapture::hook, this); }
BoxCapture::~BoxCapture() { platform::set_box_hook(nullptr, nullptr); }

void BoxCapture::hook(void *self, const char *text, const char *title, unsigned flags) {
    static_cast<BoxCapture *>(self)->boxes_.push_back({text, title, flags});
}

namespace {
Recorder *g_recorder = nullptr;
}

Recorder::Recorder() {
    // Zeroing comes first, since it would wipe the handler set below.
    std::memset(&record_, 0, sizeof record_);
    record_.print = FALSE;
    record_.handler = &Recorder::handler;
    g_recorder = this;
}

Recorder::~Recorder() { g_recorder = nullptr; }

void Recorder::handler(const char *text, Integer code, const char *routine) {
    if (g_recorder == nullptr) return;
    // Copies the record's code and message now, so later reports leave this entry unchanged.
    g_recorder->calls_.push_back(
        {text, code, routine, g_recorder->record_.code, g_recorder->record_.message});
}

AllocationFailure::AllocationFailure(long n) { zor::testing::fail_allocation(n); }
AllocationFailure::~AllocationFailure() { zor::testing::fail_allocation(0); }

}  // namespace zor::test
