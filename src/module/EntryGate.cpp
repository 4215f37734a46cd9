#include "EntryGate.h"

#include <utility>

namespace module {

EntryGate::Admission::Admission(Admission&& other) noexcept
    : gate_(std::exchange(other.gate_, nullptr)), refusal_(other.refusal_), running_(other.running_) {}

EntryGate::Admission::~Admission() {
    if (gate_) gate_->Leave();
}

EntryGate::Admission EntryGate::Enter(const char* entryPoint) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    const auto foreign = [&] { return userInterfaceThread_ && *userInterfaceThread_ != self; };
    if (inside_ == self) return Admission(nullptr, Refusal::Nested, insideEntryPoint_);
    // Woken when the running call ends, or when it binds the user interface
    // to its thread: a waiting thread of another then learns it is refused.
    left_.wait(lock, [&] { return !inside_ || foreign(); });
    if (foreign()) return Admission(nullptr, Refusal::OtherThread, nullptr);
    inside_ = self;
    insideEntryPoint_ = entryPoint;
    return Admission(this, Refusal::None, nullptr);
}

void EntryGate::Leave() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        inside_.reset();
        insideEntryPoint_ = nullptr;
    }
    left_.notify_all();
}

void EntryGate::BindUserInterfaceThread() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        userInterfaceThread_ = std::this_thread::get_id();
    }
    left_.notify_all();
}

void EntryGate::UnbindUserInterfaceThread() {
    const std::lock_guard<std::mutex> lock(mutex_);
    userInterfaceThread_.reset();
}

}  // namespace module
