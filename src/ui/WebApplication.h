#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Activity.h"
#include "ui/Cookies.h"

namespace kesu::ui {

class TPage;

// A call of a function of the page script library, queued with AddToInitProc.
struct TClientCall {
  std::string Function;
  nlohmann::json Args = nlohmann::json::array();
};

struct TDownload {
  std::string FileName;
  std::string ContentType;
  std::string Bytes;
};

// What the handlers of one request asked the browser to do.
struct TClientActions {
  std::vector<std::string> Messages;  // shown one after another, in order
  std::vector<TClientCall> Calls;
  std::vector<TCookie> Cookies;
  std::optional<TDownload> Download;
  std::string GoToURL;  // leave the system for this address (same window)
  bool Empty() const;
};

// The functions of the page script library that AddToInitProc may queue.
// NewWindow(url, name, options) opens or reuses the named window;
// Focus(id) puts the caret into the control of that name once it is shown.
inline constexpr std::string_view kClientFunctions[] = {"NewWindow", "Focus"};

// The script text `NewWindow('url', 'name', 'options')` with the arguments
// quoted for the script.
std::string NewWindowScript(std::string_view url, std::string_view name, std::string_view options);

// Parses script text made of calls of library functions with literal
// arguments (strings, numbers, true/false), e.g. "NewWindow('a', 'b', '');".
// Throws std::invalid_argument for anything else: the page never runs script
// text from the server as code.
std::vector<TClientCall> ParseClientScript(std::string_view script);

// One browser user's application: the pages of the session, the browser
// actions of the current request, the request's cookies and the file areas.
class TWebApplication {
 public:
  // `sessionDataFolder` holds the sessions' own folders; empty: the files
  // folder (a server whose installed files are read-only names another).
  TWebApplication(std::string sessionId, std::filesystem::path filesFolder,
                  std::filesystem::path sessionDataFolder = {});
  TWebApplication(const TWebApplication&) = delete;
  TWebApplication& operator=(const TWebApplication&) = delete;
  ~TWebApplication();

  const std::string& SessionId() const { return sessionId_; }

  // File areas: the installed files and the session's own folder (the
  // session data folder joined with the session identifier), each with its URL.
  const std::filesystem::path& ApplicationFilesFolder() const { return filesFolder_; }
  static std::string ApplicationFilesURL() { return "/files/"; }
  std::filesystem::path UserCacheFolder() const { return sessionDataFolder_ / sessionId_; }
  std::string UserCacheURL() const { return "/s/" + sessionId_ + "/cache/"; }
  // What the session's handlers did, for the server's metrics.
  TActivity& Activity() { return activity_; }
  const TActivity& Activity() const { return activity_; }

  // The session's base URL, "/s/{id}/".
  std::string SessionURL() const { return "/s/" + sessionId_ + "/"; }

  // Pages: the last page shown is the active one. Hiding it shows the page
  // below again; a hidden page is destroyed once the request has finished.
  TPage* ActivePage() const;
  void ShowPage(std::unique_ptr<TPage> page);
  void HidePage(const TPage& page);
  void ReleaseHiddenPages();
  std::uint64_t NextPageSerial() { return ++pageSerial_; }

  // Browser actions of the current request.
  void ShowMessage(std::string text);
  void AddToInitProc(std::string_view script);
  void GoToURL(std::string url);
  void SendFile(TDownload download);
  void SetCookie(TCookie cookie);

  const TClientActions& PendingActions() const { return actions_; }
  // Drops the messages shown after the first `count` of this request: a
  // handler that runs other handlers only for their effect (restoring a saved
  // case step by step) keeps the messages of its final step alone.
  void DiscardMessagesFrom(std::size_t count);
  TClientActions TakeActions();

  // The cookies of the request being served.
  void SetRequestCookies(std::vector<std::pair<std::string, std::string>> cookies);
  const std::vector<std::pair<std::string, std::string>>& RequestCookies() const {
    return requestCookies_;
  }

 private:
  std::string sessionId_;
  std::filesystem::path filesFolder_;
  std::filesystem::path sessionDataFolder_;
  TActivity activity_;
  std::vector<std::unique_ptr<TPage>> pages_;
  std::vector<std::unique_ptr<TPage>> hidden_;
  std::uint64_t pageSerial_ = 0;
  TClientActions actions_;
  std::vector<std::pair<std::string, std::string>> requestCookies_;
};

}  // namespace kesu::ui
