#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesu {

// A value that refers to a shared list of texts. Copies share the same list
// (no copy on write): a record copied with a StringList in it and changed
// through the copy changes the original too. The list comes into being on the
// first operation, so a fresh StringList behaves as an empty list. Entries
// keep their order and duplicates; IndexOf compares without letter case.
class StringList {
 public:
  int Add(std::string text);  // appends; returns the new index
  void Append(std::string text);
  void Assign(const StringList& other);  // replaces the contents by a copy of other's
  void Clear();
  int Count() const;
  const std::string& Get(int index) const;  // std::out_of_range outside 0..Count()-1
  void Put(int index, std::string text);
  void Insert(int index, std::string text);  // 0..Count()
  void Delete(int index);                    // 0..Count()-1
  int IndexOf(std::string_view text) const;  // first match ignoring case, or -1

  // The parts of entry i before and after its first "=" (the whole entry and
  // an empty value when there is none).
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;

  // Replaces the entries by the parts of `text` between delimiters (no
  // entries for an empty text).
  void SetDelimiter(char delimiter);
  char Delimiter() const;
  void SetDelimitedText(std::string_view text);

  // The underlying entries, for giving a control its items.
  const std::vector<std::string>& Strings() const;

  // True when both refer to the same list.
  bool SharesWith(const StringList& other) const;

  // Immutable entries that many lists may start from (the built-in fluid
  // rows every session has). The list reads them in place and takes its own
  // copy on its first change, so a session costs nothing for rows it never
  // changes.
  using SharedEntries = std::shared_ptr<const std::vector<std::string>>;
  // Replaces the entries by `entries`, as Assign would.
  void AssignShared(SharedEntries entries);

 private:
  static const SharedEntries& EmptyEntries();
  struct Shared {
    SharedEntries entries = EmptyEntries();
    bool ownsEntries = false;  // entries belong to this list alone
    char delimiter = ',';
  };
  Shared& Data();
  const Shared& Data() const;
  // The entries, made this list's own before they change.
  std::vector<std::string>& Writable();

  // Created on first use; mutable so that reading a fresh list creates it
  // too, and every copy made afterwards shares it.
  mutable std::shared_ptr<Shared> data_;
};

}  // namespace kesu
