#include "web/ServerController.h"

#include <system_error>

#include "web/SessionId.h"
#include "web/Splash.h"

namespace kesu::web {

std::shared_ptr<TSession> TIWServerController::StartSession(
    const std::filesystem::path& filesFolder,
    std::vector<std::pair<std::string, std::string>> requestCookies, const TSessionPlace& place) {
  auto session =
      std::make_shared<TSession>(NewSessionId(place.InstanceTag), filesFolder, place.DataFolder);
  session->App.SetRequestCookies(std::move(requestCookies));
  IWServerControllerBaseNewSession(*session);
  const TCurrentSessionScope scope(*session->UserSession);
  session->App.ShowPage(std::make_unique<TSplashForm>(session->App));
  return session;
}

void TIWServerController::EndSession(TSession& session) {
  if (session.Ended) return;
  session.Ended = true;
  IWServerControllerBaseCloseSession(session);
  session.PendingDownload.reset();
}

void IWServerControllerBaseNewSession(TSession& session) {
  session.UserSession = std::make_unique<TIWUserSession>();
}

void IWServerControllerBaseCloseSession(TSession& session) {
  // Never anything but a session's own folder, even if the identifier were damaged.
  if (!LooksLikeSessionId(session.Id)) return;
  const std::filesystem::path folder = session.App.UserCacheFolder();
  // Every failure below is ignored on purpose: a file that cannot be deleted
  // stays, and a session that never made its folder ends quietly.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc) || it->is_symlink(fileEc))
      std::filesystem::remove(it->path(), fileEc);
  }
  std::filesystem::remove(folder, ec);
}

}  // namespace kesu::web
