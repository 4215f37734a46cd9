#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace module {

// Admits the host's calls into the module one at a time. Until a thread
// starts the user interface any thread may call, and a call waits while
// another thread's runs. Once a thread started it, the module's windows live
// on that thread: calls from any other are refused at once, never kept
// waiting. A call made on the thread of a call still running (from the event
// loop of a modal window the module shows) is refused too: the module is in
// the middle of that call.
class EntryGate {
public:
    enum class Refusal { None, OtherThread, Nested };

    // A call let in, until the object goes; or the reason it was not.
    class Admission {
    public:
        Admission(Admission&& other) noexcept;
        Admission& operator=(Admission&&) = delete;
        ~Admission();
        Refusal refusal() const { return refusal_; }
        // The entry point still running when the refusal is Nested.
        const char* running() const { return running_; }

    private:
        friend class EntryGate;
        Admission(EntryGate* gate, Refusal refusal, const char* running)
            : gate_(gate), refusal_(refusal), running_(running) {}
        EntryGate* gate_;  // set while admitted
        Refusal refusal_;
        const char* running_;
    };

    // Admits the calling thread into `entryPoint` (a name that outlives the call).
    Admission Enter(const char* entryPoint);

    // The calling thread, inside an entry point, has started the user interface.
    void BindUserInterfaceThread();
    // The user interface has ended: any thread may call again.
    void UnbindUserInterfaceThread();

private:
    void Leave();

    std::mutex mutex_;
    std::condition_variable left_;
    std::optional<std::thread::id> inside_;
    const char* insideEntryPoint_ = nullptr;
    std::optional<std::thread::id> userInterfaceThread_;
};

}  // namespace module
