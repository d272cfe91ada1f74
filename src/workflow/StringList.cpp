#include "workflow/StringList.h"

#include <stdexcept>

#include "calc/TextLists.h"

namespace kesu {

const StringList::SharedEntries& StringList::EmptyEntries() {
  static const SharedEntries empty = std::make_shared<const std::vector<std::string>>();
  return empty;
}

StringList::Shared& StringList::Data() {
  if (!data_) data_ = std::make_shared<Shared>();
  return *data_;
}

const StringList::Shared& StringList::Data() const {
  if (!data_) data_ = std::make_shared<Shared>();
  return *data_;
}

std::vector<std::string>& StringList::Writable() {
  Shared& d = Data();
  if (!d.ownsEntries) {
    d.entries = std::make_shared<std::vector<std::string>>(*d.entries);
    d.ownsEntries = true;
  }
  // The entries were made here as a non-const vector and only this list
  // refers to them, so changing them is safe.
  return const_cast<std::vector<std::string>&>(*d.entries);
}

void StringList::AssignShared(SharedEntries entries) {
  Shared& d = Data();
  d.entries = std::move(entries);
  d.ownsEntries = false;
}

int StringList::Add(std::string text) {
  auto& items = Writable();
  items.push_back(std::move(text));
  return static_cast<int>(items.size()) - 1;
}

void StringList::Append(std::string text) {
  Add(std::move(text));
}

void StringList::Assign(const StringList& other) {
  if (SharesWith(other)) return;
  const std::vector<std::string>& source = *other.Data().entries;  // read before changing ours
  std::vector<std::string> copy = source;
  Writable() = std::move(copy);
}

void StringList::Clear() {
  AssignShared(EmptyEntries());
}

int StringList::Count() const {
  return static_cast<int>(Data().entries->size());
}

const std::string& StringList::Get(int index) const {
  const auto& items = *Data().entries;
  if (index < 0 || index >= static_cast<int>(items.size())) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items[static_cast<std::size_t>(index)];
}

void StringList::Put(int index, std::string text) {
  Get(index);  // range check
  Writable()[static_cast<std::size_t>(index)] = std::move(text);
}

void StringList::Insert(int index, std::string text) {
  auto& items = Writable();
  if (index < 0 || index > static_cast<int>(items.size())) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  items.insert(items.begin() + index, std::move(text));
}

void StringList::Delete(int index) {
  auto& items = Writable();
  if (index < 0 || index >= static_cast<int>(items.size())) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  items.erase(items.begin() + index);
}

int StringList::IndexOf(std::string_view text) const {
  const auto& items = *Data().entries;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (EqualsIgnoreCase(items[i], text)) return static_cast<int>(i);
  }
  return -1;
}

std::string StringList::Names(int index) const {
  const std::string& entry = Get(index);
  return entry.substr(0, entry.find('='));
}

std::string StringList::ValueFromIndex(int index) const {
  const std::string& entry = Get(index);
  const auto eq = entry.find('=');
  return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

void StringList::SetDelimiter(char delimiter) {
  Data().delimiter = delimiter;
}
char StringList::Delimiter() const {
  return Data().delimiter;
}

void StringList::SetDelimitedText(std::string_view text) {
  std::vector<std::string> parts;
  if (!text.empty()) SplitString(parts, text, std::string_view(&Data().delimiter, 1));
  Data().entries = std::make_shared<std::vector<std::string>>(std::move(parts));
  Data().ownsEntries = true;
}

const std::vector<std::string>& StringList::Strings() const {
  return *Data().entries;
}

bool StringList::SharesWith(const StringList& other) const {
  return &Data() == &other.Data();
}

}  // namespace kesu
