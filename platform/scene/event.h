#pragma once
// A notification list: other behaviours subscribe and are told when it is raised.
#include <functional>
#include <vector>

namespace pw {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  int subscribe(Handler h) {
    handlers_.push_back({++next_, std::move(h)});
    return next_;
  }
  void unsubscribe(int token) {
    std::erase_if(handlers_, [&](const Entry& e) { return e.token == token; });
  }
  bool empty() const { return handlers_.empty(); }
  void raise(Args... args) const {
    const auto copy = handlers_;  // a handler may unsubscribe
    for (auto& e : copy) e.handler(args...);
  }

 private:
  struct Entry {
    int token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int next_ = 0;
};

}  // namespace pw
