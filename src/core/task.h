// Task<T>: a step of a command that may wait (for a transfer job to end, for a listing to
// arrive) without a loop of its own. It starts when it is awaited, gives its value or throws
// its exception to whoever awaits it, and resumes that caller when it ends. Everything runs
// on the one thread: a waiting task is resumed by a timer or a signal of the event loop.
//
// A task and the tasks it awaits share one TaskContext: the object that receives their
// awaiters' signals and timers, and a request to stop. The context goes with the outermost
// task, so a command that is destroyed while it waits is never resumed; cancel() asks the
// command to stop, and the awaiter it waits in sees it and ends its wait.
#pragma once

#include <QObject>
#include <QTimer>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

template <class T>
class Task;

// What a task shares with the tasks it awaits and with those that await it.
class TaskContext {
 public:
  // The receiver of every connection and timer that resumes the task: destroyed with the
  // outermost task, it takes them with it.
  QObject* receiver() { return &receiver_; }
  std::stop_token stopToken() const { return stop_.get_token(); }
  bool stopRequested() const { return stop_.stop_requested(); }
  void requestStop() { stop_.request_stop(); }

 private:
  QObject receiver_;
  std::stop_source stop_;
};

namespace task_detail {

struct PromiseBase {
  std::coroutine_handle<> continuation = std::noop_coroutine();
  std::exception_ptr error;
  std::shared_ptr<TaskContext> shared;

  // A task started on its own has a context of its own; an awaited one takes its caller's.
  TaskContext& context() {
    if (!shared) shared = std::make_shared<TaskContext>();
    return *shared;
  }

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct ResumeCaller {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> ended) noexcept {
      return ended.promise().continuation;
    }
    void await_resume() noexcept {}
  };
  ResumeCaller final_suspend() noexcept { return {}; }
  void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  void return_value(T given) { value = std::move(given); }
  T take() {
    if (error) std::rethrow_exception(error);
    return std::move(*value);
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
  void take() {
    if (error) std::rethrow_exception(error);
  }
};

}  // namespace task_detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = task_detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a task runs it until it first waits, in its caller's context; the caller goes
  // on once it has ended.
  bool await_ready() const noexcept { return false; }
  template <class CallerPromise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<CallerPromise> caller) noexcept {
    handle_.promise().continuation = caller;
    caller.promise().context();
    handle_.promise().shared = caller.promise().shared;
    return handle_;
  }
  T await_resume() { return handle_.promise().take(); }

  // For the one place that starts a command: runs it until it first waits.
  void start() {
    context();
    handle_.resume();
  }
  bool done() const { return handle_.done(); }
  // Asks the task to stop: the awaiter it waits in, now or next, ends its wait early.
  void cancel() { context().requestStop(); }
  bool stopRequested() const {
    const task_detail::PromiseBase& promise = handle_.promise();
    return promise.shared && promise.shared->stopRequested();
  }
  TaskContext& context() { return handle_.promise().context(); }

 private:
  Handle handle_;
};

namespace task_detail {

template <class T>
Task<T> Promise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace task_detail

// Awaited in a task, gives its context at once: `TaskContext& here = co_await CurrentContext();`
class CurrentContext {
 public:
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> asking) noexcept {
    context_ = &asking.promise().context();
    return false;
  }
  TaskContext& await_resume() const noexcept { return *context_; }

 private:
  TaskContext* context_ = nullptr;
};

// Awaited in a task: it goes on after `milliseconds` of the event loop, or on the loop's next
// turn once the task is asked to stop.
class Delay {
 public:
  explicit Delay(int milliseconds) : milliseconds_(milliseconds) {}
  Delay(const Delay&) = delete;
  Delay& operator=(const Delay&) = delete;
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    TaskContext& context = waiting.promise().context();
    // The timer is the context's: a task destroyed while it waits takes the timer with it.
    auto* timer = new QTimer(context.receiver());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waiting] {
      timer->deleteLater();
      waiting.resume();
    });
    timer->start(context.stopRequested() ? 0 : milliseconds_);
    onStop_.emplace(context.stopToken(), StopNow{timer});
  }
  void await_resume() noexcept { onStop_.reset(); }

 private:
  struct StopNow {
    QTimer* timer;
    void operator()() const { timer->start(0); }
  };
  int milliseconds_;
  std::optional<std::stop_callback<StopNow>> onStop_;
};
