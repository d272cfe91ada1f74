#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("kesu-reports-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& InstalledFiles() {
  static const std::filesystem::path files(KESU_FILES_DIR);
  return files;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The standard output of a shell command (the tools of poppler-utils).
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

inline std::string Quote(const std::filesystem::path& file) {
  return "'" + file.string() + "'";
}

// A files folder holding the installed layout file and pictures.
inline void CopyInstalledReportFiles(const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const char* name : {"reports.json", "CalderLH.png", "MinisetLH.png", "CleanspanLH.png"}) {
    std::filesystem::copy_file(InstalledFiles() / name, to / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The value of one field of pdfinfo's output ("Pages", "Creator", ...).
inline std::string PdfInfoField(const std::filesystem::path& file, const std::string& field) {
  const std::string info = CommandOutput("pdfinfo " + Quote(file));
  const auto at = info.find("\n" + field + ":");
  const auto start = at == std::string::npos && info.rfind(field + ":", 0) == 0 ? field.size() + 1
                     : at == std::string::npos                                  ? std::string::npos
                                               : at + field.size() + 2;
  if (start == std::string::npos) return {};
  const auto end = info.find('\n', start);
  std::string value = info.substr(start, end - start);
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

// The words of a PDF with their boxes (points from the top left corner of
// the page), as pdftotext -bbox finds them.
struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string Text;  // as pdftotext writes it: &, < and > escaped
};

inline std::vector<PdfWord> PdfWords(const std::filesystem::path& file) {
  const std::string html = CommandOutput("pdftotext -bbox " + Quote(file) + " -");
  static const std::regex kWord(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kWord);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return words;
}
