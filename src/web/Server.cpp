#include "web/Server.h"

// Boost 1.74 with g++ 12 in C++20 needs <utility> ahead of Asio.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "web/CacheFiles.h"
#include "web/Routes.h"
#include "web/ServerController.h"

namespace kesu::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TStrand = asio::strand<asio::io_context::executor_type>;

namespace {

// Only the page's own scripts, styles and pictures; answers and events go to
// the page's own server; no frames, no plugins, no forms elsewhere.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

// How often idle sessions are looked for: a fraction of the timeout, so a
// session ends at most a quarter of its timeout late, but not too often.
std::chrono::milliseconds ReaperPeriod(std::chrono::seconds timeout) {
  const auto quarter = std::chrono::duration_cast<std::chrono::milliseconds>(timeout) / 4;
  return std::clamp(quarter, std::chrono::milliseconds(50), std::chrono::milliseconds(30000));
}

http::response<http::string_body> ToBeast(THttpResponse&& r, unsigned version, bool keepAlive) {
  http::response<http::string_body> res{static_cast<http::status>(r.Status), version};
  res.set(http::field::server, "kesu");
  res.set(http::field::content_type, r.ContentType);
  res.set("X-Content-Type-Options", "nosniff");
  res.set("Referrer-Policy", "no-referrer");
  res.set(http::field::cache_control, r.NoStore ? "no-store" : "public, max-age=3600");
  if (r.ContentType.starts_with("text/html"))
    res.set("Content-Security-Policy", kContentSecurityPolicy);
  for (auto& [name, value] : r.Headers) res.insert(name, value);
  res.body() = std::move(r.Body);
  res.keep_alive(keepAlive);
  res.prepare_payload();
  return res;
}

THttpRequest FromBeast(const http::request<http::string_body>& req) {
  THttpRequest r;
  r.Method = std::string(req.method_string());
  r.Target = std::string(req.target());
  r.UserAgent = std::string(req[http::field::user_agent]);
  r.Cookie = std::string(req[http::field::cookie]);
  r.ContentType = std::string(req[http::field::content_type]);
  r.Body = req.body();
  return r;
}

}  // namespace

class TServer::Impl {
 public:
  explicit Impl(TServerOptions options)
      : options_(std::move(options)),
        ioc_(options_.Threads),
        acceptor_(ioc_),
        reaper_(ioc_),
        registry_(limits::kMaxSessions),
        context_{options_.FilesFolder, registry_} {}

  void Start() {
    const tcp::endpoint endpoint(asio::ip::make_address(options_.Bind), options_.Port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    port_ = acceptor_.local_endpoint().port();
    Accept();
    ScheduleReaper();
    for (int i = 0; i < options_.Threads; ++i) threads_.emplace_back([this] { ioc_.run(); });
  }

  unsigned short Port() const { return port_; }

  void Stop() {
    if (stopped_.exchange(true)) return;
    asio::post(ioc_, [this] {
      beast::error_code ignored;  // closing a listener that may be closed already
      acceptor_.close(ignored);
      reaper_.cancel();
      acceptPause_.cancel();
    });
    ioc_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    // No thread runs now: end every session, the ones already expired but not
    // yet closed included.
    for (auto& session : registry_.TakeAll()) TIWServerController::EndSession(*session);
    std::lock_guard lock(closingMutex_);
    for (auto& session : closing_) TIWServerController::EndSession(*session);
    closing_.clear();
  }

  void RunUntilSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    int sig = 0;
    sigwait(&set, &sig);
    Stop();
  }

  std::size_t SessionCount() const { return registry_.Count(); }

  // Runs a request: sessions' requests on their strand, the others here.
  void Dispatch(const http::request<http::string_body>& req,
                std::function<void(http::response<http::string_body>)> reply) {
    const unsigned version = req.version();
    const bool keepAlive = req.keep_alive();
    THttpRequest request = FromBeast(req);
    auto send = [reply = std::move(reply), version, keepAlive](THttpResponse r) {
      reply(ToBeast(std::move(r), version, keepAlive));
    };

    const auto id = SessionIdOfTarget(request.Target);
    if (!id) {
      std::shared_ptr<TSession> started;
      THttpResponse response = Guard([&] { return HandleRequest(context_, request, &started); });
      if (started) {
        started->Strand = std::make_shared<TStrand>(asio::make_strand(ioc_));
        if (!registry_.Add(started, TClock::now())) {
          TIWServerController::EndSession(*started);
          response =
              ErrorResponse(503, "The server has as many sessions as it can hold; try again later");
          response.Headers.emplace_back("Retry-After", "60");
        }
      }
      send(std::move(response));
      return;
    }
    auto session = registry_.Touch(*id, TClock::now());
    if (!session) {
      send(TimeoutResponse(context_));
      return;
    }
    auto& strand = *std::static_pointer_cast<TStrand>(session->Strand);
    asio::post(strand, [this, session, request = std::move(request), send = std::move(send)] {
      send(Guard([&] { return HandleSessionRequest(context_, *session, request); }));
    });
  }

 private:
  // The one place a failure inside a handler is reported: the request gets a
  // 500 and the server goes on.
  template <class F>
  THttpResponse Guard(F&& f) {
    try {
      return f();
    } catch (const std::exception& e) {
      std::cerr << "kesu-server: request failed: " << e.what() << '\n';
    } catch (...) {
      std::cerr << "kesu-server: request failed\n";
    }
    return ErrorResponse(500, "Internal error");
  }

  void Accept();
  void ScheduleReaper() {
    reaper_.expires_after(ReaperPeriod(options_.SessionTimeout));
    reaper_.async_wait([this](beast::error_code ec) {
      if (ec) return;  // cancelled: the server is stopping
      for (auto& session : registry_.TakeExpired(TClock::now(), options_.SessionTimeout)) {
        {
          std::lock_guard lock(closingMutex_);
          closing_.push_back(session);
        }
        auto& strand = *std::static_pointer_cast<TStrand>(session->Strand);
        asio::post(strand, [this, session] {
          TIWServerController::EndSession(*session);
          std::lock_guard lock(closingMutex_);
          std::erase(closing_, session);
        });
      }
      // Cached reports and charts expire on their own; the files are only
      // ever replaced by renaming, so one written meanwhile is never half
      // deleted.
      const auto now = std::filesystem::file_time_type::clock::now();
      for (const auto& session : registry_.All())
        RemoveExpiredCacheFiles(session->App.UserCacheFolder(), now);
      ScheduleReaper();
    });
  }

  TServerOptions options_;
  asio::io_context ioc_;
  tcp::acceptor acceptor_;
  asio::steady_timer reaper_;
  asio::steady_timer acceptPause_{ioc_};
  TSessionRegistry registry_;
  TServerContext context_;
  std::vector<std::thread> threads_;
  unsigned short port_ = 0;
  std::atomic<bool> stopped_{false};
  std::mutex closingMutex_;
  std::vector<std::shared_ptr<TSession>> closing_;  // ended by timeout, close still queued
};

namespace {

// One browser connection: reads a request, hands it over, writes the answer,
// and reads the next one while the connection is kept alive.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, TServer::Impl& server)
      : stream_(std::move(socket)), server_(server) {}

  void Run() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
  }

 private:
  void Read() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits::kMaxHeaderBytes));
    parser_->body_limit(limits::kMaxBodyBytes);
    stream_.expires_after(limits::kReadTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted) {
      return Close();
    }
    if (ec) {
      // A request we will not read to its end: answer why, then close.
      THttpResponse r = ec == http::error::body_limit ? ErrorResponse(413, "Request body too large")
                        : ec == http::error::header_limit
                            ? ErrorResponse(431, "Request headers too large")
                            : ErrorResponse(400, "Malformed request");
      return Write(ToBeast(std::move(r), 11, false));
    }
    auto req = parser_->release();
    server_.Dispatch(req, [self = shared_from_this()](http::response<http::string_body> res) {
      // Back onto the connection's own strand for the socket.
      asio::post(self->stream_.get_executor(),
                 [self, res = std::move(res)]() mutable { self->Write(std::move(res)); });
    });
  }

  void Write(http::response<http::string_body> res) {
    response_.emplace(std::move(res));
    stream_.expires_after(limits::kWriteTimeout);
    http::async_write(stream_, *response_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        const bool close = self->response_->need_eof();
                        self->response_.reset();
                        if (ec || close) return self->Close();
                        self->Read();
                      });
  }

  void Close() {
    beast::error_code ignored;  // the peer may be gone already; nothing to report
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> response_;
  TServer::Impl& server_;
};

}  // namespace

void TServer::Impl::Accept() {
  acceptor_.async_accept(asio::make_strand(ioc_), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;  // the listener was closed
    if (!ec) {
      std::make_shared<Connection>(std::move(socket), *this)->Run();
      return Accept();
    }
    // Out of file descriptors or a similar failure: pause instead of
    // spinning, and let the read timeouts free connections meanwhile.
    std::cerr << "kesu-server: accept failed: " << ec.message() << '\n';
    acceptPause_.expires_after(limits::kAcceptRetryPause);
    acceptPause_.async_wait([this](beast::error_code waitEc) {
      if (!waitEc) Accept();
    });
  });
}

TServer::TServer(TServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
TServer::~TServer() {
  Stop();
}
void TServer::Start() {
  impl_->Start();
}
unsigned short TServer::Port() const {
  return impl_->Port();
}
void TServer::Stop() {
  impl_->Stop();
}
void TServer::RunUntilSignal() {
  impl_->RunUntilSignal();
}

void TServer::BlockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
std::size_t TServer::SessionCount() const {
  return impl_->SessionCount();
}

}  // namespace kesu::web
