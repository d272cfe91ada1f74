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
#include <stdexcept>
#include <thread>
#include <vector>

#include "web/AccessLog.h"
#include "web/CacheFiles.h"
#include "web/ConnectionLimits.h"
#include "web/Metrics.h"
#include "web/RequestChecks.h"
#include "web/RequestParser.h"
#include "web/Routes.h"
#include "web/ServerController.h"
#include "web/SessionId.h"

namespace kesu::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TStrand = asio::strand<asio::io_context::executor_type>;

namespace {

// Every answer carries a policy, whatever its type: a file served as one
// type may still be opened as a document (a cached report, an error text),
// and then it must not run or load anything. Pages: only their own scripts,
// styles and pictures; answers and events go to the page's own server; no
// frames, no plugins, no forms elsewhere.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
// A report opened in its window is shown by the browser's own PDF viewer,
// which needs its plugin (object-src) and styles its wrapper page inline; no
// script may run in it all the same.
constexpr const char* kPdfContentSecurityPolicy =
    "default-src 'none'; object-src 'self'; "
    "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors 'self'";

const char* ContentSecurityPolicyFor(std::string_view contentType) {
  return contentType.starts_with("application/pdf") ? kPdfContentSecurityPolicy
                                                    : kContentSecurityPolicy;
}

// How often idle sessions are looked for: a fraction of the timeout, so a
// session ends at most a quarter of its timeout late, but not too often.
std::chrono::milliseconds ReaperPeriod(std::chrono::seconds timeout) {
  const auto quarter = std::chrono::duration_cast<std::chrono::milliseconds>(timeout) / 4;
  return std::clamp(quarter, std::chrono::milliseconds(50), std::chrono::milliseconds(30000));
}

// The one place an answer gets its standard headers. A HEAD request gets the
// GET's status and headers, Content-Length included, without the body.
http::response<http::string_body> ToBeast(THttpResponse&& r, unsigned version, bool keepAlive,
                                          bool head = false) {
  http::response<http::string_body> res{static_cast<http::status>(r.Status), version};
  res.set(http::field::server, "kesu");
  res.set(http::field::content_type, r.ContentType);
  res.set("X-Content-Type-Options", "nosniff");
  res.set("Referrer-Policy", "no-referrer");
  res.set(http::field::cache_control, r.NoStore ? "no-store" : "public, max-age=3600");
  res.set("Content-Security-Policy", ContentSecurityPolicyFor(r.ContentType));
  for (auto& [name, value] : r.Headers) res.insert(name, value);
  res.body() = std::move(r.Body);
  res.keep_alive(keepAlive);
  res.prepare_payload();
  if (head) res.body().clear();  // Content-Length stays the GET's
  return res;
}

// The connection's peer, as the request's client address is derived from it.
struct TPeer {
  std::string Address;
  bool IsTrustedProxy = false;
  // The connection came to the listener set aside for metrics.
  bool MetricsListener = false;
};

bool IsLoopback(std::string_view address) {
  beast::error_code ec;
  const auto parsed = asio::ip::make_address(address, ec);
  return !ec && parsed.is_loopback();
}

// What the refusal of a request the server would not read is counted as.
ERefusal RefusalKind(int status) {
  if (status == 413) return ERefusal::BodyTooLarge;
  if (status == 431) return ERefusal::HeadTooLarge;
  return ERefusal::Malformed;
}

THttpRequest FromBeast(const http::request<http::string_body>& req, const TPeer& peer) {
  THttpRequest r;
  // HEAD is answered as GET is (the body is dropped when the answer is sent).
  r.Method =
      req.method() == http::verb::head ? std::string("GET") : std::string(req.method_string());
  r.Target = std::string(req.target());
  r.UserAgent = std::string(req[http::field::user_agent]);
  r.Cookie = std::string(req[http::field::cookie]);
  r.ContentType = std::string(req[http::field::content_type]);
  r.Body = req.body();
  const auto forwardedFor = FieldValues(req, "X-Forwarded-For");
  r.ClientAddress = ClientAddressOf(peer.Address, peer.IsTrustedProxy,
                                    forwardedFor.empty() ? "" : forwardedFor.back());
  // Only a request for the metrics needs its client's address looked at.
  r.MetricsAllowed =
      peer.MetricsListener || (IsMetricsListenerPath(r.Target) && IsLoopback(r.ClientAddress));
  return r;
}

// The peer's address as text, an IPv4 client reaching an IPv6 listener
// written as IPv4, so that it names the client the same way either way.
asio::ip::address Unmapped(asio::ip::address address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  return address;
}

std::size_t ConnectionCap(const TServerOptions& options) {
  const std::size_t allowed = ConnectionsTheDescriptorsAllow(limits::kReservedDescriptors);
  return options.MaxConnections == 0 ? allowed : std::min(options.MaxConnections, allowed);
}

}  // namespace

class TServer::Impl {
 public:
  explicit Impl(TServerOptions options)
      : options_(std::move(options)),
        ioc_(options_.Threads),
        acceptor_(ioc_),
        reaper_(ioc_),
        registry_(limits::kMaxSessions, options_.MaxSessionsPerAddress),
        context_{options_.FilesFolder, registry_, options_.SessionTimeout, nullptr, metrics_},
        trustedProxy_(options_.TrustedProxy.empty()
                          ? std::nullopt
                          : std::optional(Unmapped(asio::ip::make_address(options_.TrustedProxy)))),
        connections_(std::make_shared<TConnectionCounter>(
            ConnectionCap(options_), options_.MaxConnectionsPerAddress,
            trustedProxy_ ? trustedProxy_->to_string() : std::string())) {
    if (!options_.Instance.empty() && !IsInstanceTag(options_.Instance))
      throw std::invalid_argument("the instance name must be 1 to " +
                                  std::to_string(kMaxInstanceTagChars) +
                                  " lower-case letters and digits");
    context_.NewSessions = {options_.Instance, options_.SessionDataFolder};
  }

  void Start() {
    port_ = Listen(acceptor_, options_.Bind, options_.Port);
    Accept(acceptor_, false);
    if (!options_.MetricsBind.empty()) {
      metricsPort_ = Listen(metricsAcceptor_, options_.MetricsBind, options_.MetricsPort);
      Accept(metricsAcceptor_, true);
    }
    ScheduleReaper();
    for (int i = 0; i < options_.Threads; ++i) threads_.emplace_back([this] { ioc_.run(); });
  }

  unsigned short Port() const { return port_; }
  unsigned short MetricsPort() const { return metricsPort_; }

  void Stop() {
    if (stopped_.exchange(true)) return;
    asio::post(ioc_, [this] {
      beast::error_code ignored;  // closing a listener that may be closed already
      acceptor_.close(ignored);
      metricsAcceptor_.close(ignored);
      reaper_.cancel();
    });
    ioc_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    // No thread runs now: end every session, the ones already expired but not
    // yet closed included.
    auto remaining = registry_.TakeAll();
    metrics_->SessionsEnded(remaining.size());
    for (auto& session : remaining) TIWServerController::EndSession(*session);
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
  void Dispatch(const http::request<http::string_body>& req, const TPeer& peer,
                std::function<void(http::response<http::string_body>)> reply) {
    const auto arrived = TClock::now();
    const unsigned version = req.version();
    const bool keepAlive = req.keep_alive();
    const bool head = req.method() == http::verb::head;
    THttpRequest request = FromBeast(req, peer);
    auto send = [this, reply = std::move(reply), version, keepAlive, head, arrived,
                 logged = options_.AccessLog ? std::optional(LoggedRequest(request, version))
                                             : std::nullopt](THttpResponse r) {
      // Behind a proxy, every answer says which instance gave it.
      if (!options_.Instance.empty()) r.Headers.emplace_back("X-Kesu-Instance", options_.Instance);
      auto res = ToBeast(std::move(r), version, keepAlive, head);
      metrics_->RequestServed(TClock::now() - arrived);
      if (logged) LogRequest(*logged, res.result_int(), res.body().size());
      reply(std::move(res));
    };

    const auto id = SessionIdOfTarget(request.Target);
    if (peer.MetricsListener && !IsMetricsListenerPath(request.Target)) {
      send(ErrorResponse(404, "Not found"));
      return;
    }
    if (!id) {
      std::shared_ptr<TSession> started;
      THttpResponse response = Guard([&] { return HandleRequest(context_, request, &started); });
      if (started) {
        started->Strand = std::make_shared<TStrand>(asio::make_strand(ioc_));
        if (registry_.Add(started, TClock::now())) {
          metrics_->SessionStarted();
        } else {
          TIWServerController::EndSession(*started);
          metrics_->Refused(ERefusal::SessionsFull);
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
      metrics_->Refused(ERefusal::UnknownSession);
      send(TimeoutResponse(context_));
      return;
    }
    auto& strand = *std::static_pointer_cast<TStrand>(session->Strand);
    asio::post(strand, [this, session, request = std::move(request), send = std::move(send)] {
      const ui::TActivity before = session->App.Activity();
      THttpResponse response =
          Guard([&] { return HandleSessionRequest(context_, *session, request); });
      metrics_->Activity(session->App.Activity().Since(before));
      if (IsEventTarget(request.Target)) metrics_->EventAnswered(response.Status);
      send(std::move(response));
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

  // What the access log keeps of a request until its answer is known.
  struct TLoggedRequest {
    std::string ClientAddress;
    std::chrono::system_clock::time_point Time;
    std::string Method;
    std::string Target;
    unsigned Version = 11;
  };
  static TLoggedRequest LoggedRequest(const THttpRequest& request, unsigned version) {
    return {request.ClientAddress, std::chrono::system_clock::now(), request.Method, request.Target,
            version};
  }
  // The one place a request's line of the access log is written.
  static void LogRequest(const TLoggedRequest& r, int status, std::size_t bytes) {
    WriteLogLine(
        AccessLogLine({r.ClientAddress, r.Time, r.Method, r.Target, r.Version, status, bytes}));
  }

 public:
  // A request refused before it was read whole: counted, and logged with
  // what of its head was read.
  void RequestRefused(const TPeer& peer, int status, std::size_t bytes, std::string_view method,
                      std::string_view target, unsigned version) {
    metrics_->Refused(RefusalKind(status));
    if (options_.AccessLog)
      LogRequest({peer.Address, std::chrono::system_clock::now(), std::string(method),
                  std::string(target), version},
                 status, bytes);
  }

 private:
  unsigned short Listen(tcp::acceptor& acceptor, const std::string& address, unsigned short port) {
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    return acceptor.local_endpoint().port();
  }
  void Accept(tcp::acceptor& acceptor, bool metricsListener);
  void OnAccept(tcp::socket socket, bool metricsListener);
  void LogAcceptProblem(std::string_view what);
  void ScheduleReaper() {
    reaper_.expires_after(ReaperPeriod(options_.SessionTimeout));
    reaper_.async_wait([this](beast::error_code ec) {
      if (ec) return;  // cancelled: the server is stopping
      auto expired = registry_.TakeExpired(TClock::now(), options_.SessionTimeout);
      metrics_->SessionsEnded(expired.size());
      for (auto& session : expired) {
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
  std::shared_ptr<TMetrics> metrics_ = std::make_shared<TMetrics>();
  asio::io_context ioc_;
  tcp::acceptor acceptor_;
  tcp::acceptor metricsAcceptor_{ioc_};
  asio::steady_timer reaper_;
  TSessionRegistry registry_;
  TServerContext context_;
  std::optional<asio::ip::address> trustedProxy_;
  std::shared_ptr<TConnectionCounter> connections_;     // shared with each connection's slot
  TLogThrottle acceptLog_{limits::kAcceptLogInterval};  // used by the accept loop only
  std::vector<std::thread> threads_;
  unsigned short port_ = 0;
  unsigned short metricsPort_ = 0;
  std::atomic<bool> stopped_{false};
  std::mutex closingMutex_;
  std::vector<std::shared_ptr<TSession>> closing_;  // ended by timeout, close still queued
};

namespace {

// One browser connection: reads a request's head, checks it, reads its body,
// hands it over, writes the answer, and reads the next one while the
// connection is kept alive.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // `connections` has admitted the connection already; it is given back
  // when the connection ends.
  Connection(tcp::socket socket, TServer::Impl& server, TPeer peer,
             std::shared_ptr<TConnectionCounter> connections)
      : stream_(std::move(socket)),
        server_(server),
        peer_(std::move(peer)),
        slot_(std::move(connections), peer_.Address) {}

  void Run() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
  }

 private:
  void Read() {
    reader_.Start();
    stream_.expires_after(limits::kHeadTimeout);
    http::async_read_header(
        stream_, buffer_, reader_.Parser(),
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHead(ec); });
  }

  void OnHead(beast::error_code ec) {
    if (ec) return OnReadFailed(ec);
    if (const auto refusal = HeadRefusal(HeadOf(reader_.Parser().get())))
      return Refuse({400, *refusal});
    reader_.HeadRead();
    stream_.expires_after(limits::kReadTimeout);
    http::async_read(stream_, buffer_, reader_.Parser(),
                     [self = shared_from_this()](beast::error_code readEc, std::size_t) {
                       self->OnRead(readEc);
                     });
  }

  void OnRead(beast::error_code ec) {
    if (ec) return OnReadFailed(ec);
    if (reader_.TrailerAddedFields()) return Refuse({400, kTrailerRefusal});
    auto req = reader_.Parser().release();
    server_.Dispatch(
        req, peer_, [self = shared_from_this()](http::response<http::string_body> res) {
          // Back onto the connection's own strand for the socket.
          asio::post(self->stream_.get_executor(),
                     [self, res = std::move(res)]() mutable { self->Write(std::move(res)); });
        });
  }

  void OnReadFailed(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::connection_reset || ec == asio::error::operation_aborted) {
      return Close();
    }
    // A request we will not read to its end: answer why, then close.
    if (ec == http::error::buffer_overflow) {
      // What is left unparsed filled the read buffer: chunk extensions or
      // trailers as long as a whole head. Only the buffer is looked at; the
      // rest of the request is never read.
      const auto data = buffer_.cdata();
      return Refuse(BufferFullRefusal({static_cast<const char*>(data.data()), data.size()}));
    }
    if (ec == http::error::body_limit) return Refuse({413, "Request body too large"});
    if (ec == http::error::header_limit) return Refuse({431, "Request headers too large"});
    if (ec == http::error::bad_chunk_extension) return Refuse({400, "Bad chunk extension"});
    Refuse({400, "Malformed request"});
  }

  void Refuse(const TRefusal& refusal) {
    auto res = ToBeast(ErrorResponse(refusal.Status, refusal.Text), 11, false);
    const auto& head = reader_.Parser().get();
    const bool headRead = reader_.Parser().is_header_done();
    const auto text = [headRead](beast::string_view v) {
      return headRead ? std::string_view(v.data(), v.size()) : std::string_view();
    };
    server_.RequestRefused(peer_, refusal.Status, res.body().size(), text(head.method_string()),
                           text(head.target()), headRead ? head.version() : 11);
    Write(std::move(res));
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
  // Holds only what the parser cannot use yet (bodies go straight into the
  // request), so its cap bounds chunk-size lines and trailers.
  beast::flat_buffer buffer_{limits::kMaxUnparsedBytes};
  TRequestReader reader_;  // the parser of the request being read
  std::optional<http::response<http::string_body>> response_;
  TServer::Impl& server_;
  const TPeer peer_;
  TConnectionSlot slot_;  // this connection's place among the open ones
};

}  // namespace

void TServer::Impl::Accept(tcp::acceptor& acceptor, bool metricsListener) {
  acceptor.async_accept(asio::make_strand(ioc_), [this, &acceptor, metricsListener](
                                                     beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;  // the listener was closed
    if (!ec) {
      OnAccept(std::move(socket), metricsListener);
      return Accept(acceptor, metricsListener);
    }
    // Out of file descriptors or a similar failure: pause instead of
    // spinning, and let the timeouts free connections meanwhile.
    LogAcceptProblem("accept failed: " + ec.message());
    auto pause = std::make_shared<asio::steady_timer>(ioc_, limits::kAcceptRetryPause);
    pause->async_wait([this, pause, &acceptor, metricsListener](beast::error_code waitEc) {
      if (!waitEc && !stopped_) Accept(acceptor, metricsListener);
    });
  });
}

// Admits a new connection under the caps, or closes it at once: a refused
// connection costs one descriptor for no longer than this.
void TServer::Impl::OnAccept(tcp::socket socket, bool metricsListener) {
  beast::error_code ec;
  const tcp::endpoint remote = socket.remote_endpoint(ec);
  if (ec) return;  // the peer left before we looked; its socket closes here
  const asio::ip::address address = Unmapped(remote.address());
  TPeer peer{address.to_string(), trustedProxy_ && address == *trustedProxy_, metricsListener};
  switch (connections_->Admit(peer.Address)) {
    case TConnectionCounter::EAdmission::Admitted:
      break;
    case TConnectionCounter::EAdmission::ServerFull:
      metrics_->Refused(ERefusal::ConnectionsFull);
      LogAcceptProblem("connection refused: " + std::to_string(connections_->MaxTotal()) +
                       " connections open");
      return;
    case TConnectionCounter::EAdmission::AddressFull:
      metrics_->Refused(ERefusal::ConnectionsPerAddress);
      LogAcceptProblem("connection refused: " + peer.Address + " holds " +
                       std::to_string(options_.MaxConnectionsPerAddress) + " connections");
      return;
  }
  std::make_shared<Connection>(std::move(socket), *this, std::move(peer), connections_)->Run();
}

void TServer::Impl::LogAcceptProblem(std::string_view what) {
  std::size_t suppressed = 0;
  if (!acceptLog_.Allow(TLogThrottle::TClock::now(), suppressed)) return;
  std::cerr << "kesu-server: " << what;
  if (suppressed > 0)
    std::cerr << " (" << suppressed << " more refused or failed since the last line)";
  std::cerr << '\n';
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
unsigned short TServer::MetricsPort() const {
  return impl_->MetricsPort();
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
