#include "persist/CaseSaveString.h"

#include <stdexcept>

namespace kesu::persist {

std::string Createsavestring(const Tcalderform&) {
  throw std::logic_error("Createsavestring is not built yet");
}

void Loadrestore(Tcalderform&, std::string_view) {
  throw std::logic_error("Loadrestore is not built yet");
}

}  // namespace kesu::persist
