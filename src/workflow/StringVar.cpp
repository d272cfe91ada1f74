#include "workflow/StringVar.h"

#include <stdexcept>

#include "calc/TextLists.h"

namespace kesu {

StringList::Shared& StringList::Data() {
  if (!data_) data_ = std::make_shared<Shared>();
  return *data_;
}

const StringList::Shared& StringList::Data() const {
  if (!data_) data_ = std::make_shared<Shared>();
  return *data_;
}

int StringList::Add(std::string text) {
  auto& items = Data().items;
  items.push_back(std::move(text));
  return static_cast<int>(items.size()) - 1;
}

void StringList::Append(std::string text) { Add(std::move(text)); }

void StringList::Assign(const StringList& other) {
  if (SharesWith(other)) return;
  Data().items = other.Data().items;
}

void StringList::Clear() { Data().items.clear(); }

int StringList::Count() const { return static_cast<int>(Data().items.size()); }

const std::string& StringList::Get(int index) const {
  const auto& items = Data().items;
  if (index < 0 || index >= static_cast<int>(items.size())) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items[static_cast<std::size_t>(index)];
}

void StringList::Put(int index, std::string text) {
  Get(index);  // range check
  Data().items[static_cast<std::size_t>(index)] = std::move(text);
}

void StringList::Insert(int index, std::string text) {
  auto& items = Data().items;
  if (index < 0 || index > static_cast<int>(items.size())) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  items.insert(items.begin() + index, std::move(text));
}

int StringList::IndexOf(std::string_view text) const {
  const auto& items = Data().items;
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

void StringList::SetDelimiter(char delimiter) { Data().delimiter = delimiter; }
char StringList::Delimiter() const { return Data().delimiter; }

void StringList::SetDelimitedText(std::string_view text) {
  std::vector<std::string> parts;
  if (!text.empty()) SplitString(parts, text, std::string_view(&Data().delimiter, 1));
  Data().items = std::move(parts);
}

const std::vector<std::string>& StringList::Strings() const { return Data().items; }

bool StringList::SharesWith(const StringList& other) const { return &Data() == &other.Data(); }

}  // namespace kesu
