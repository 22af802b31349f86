// Build tool: packs a folder into a ZIP archive and writes a C++ source that embeds it.
//
//   packzip SOURCE_DIR PREFIX OUT.zip OUT.cpp SYMBOL
//
// Every regular file below SOURCE_DIR (hidden files and links left out) becomes the entry
// PREFIX/relative/path, in sorted order, deflated, with a fixed time and mode, so that the same
// folder always gives the same bytes. OUT.cpp defines `std::string_view SYMBOL()` in namespace
// quelvar::resources over the archive's bytes; it carries the archive's checksum, so that a
// compiler cache never hands back an object that embeds an older archive.
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Failure {
  std::string text;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path.string()};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw Failure{"cannot write " + temp.string()};
  }
  fs::rename(temp, path);
}

bool Hidden(const fs::path& relative) {
  for (const auto& part : relative) {
    if (!part.empty() && part.string()[0] == '.') return true;
  }
  return false;
}

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Pack(const fs::path& source, const std::string& prefix) {
  std::vector<std::pair<std::string, fs::path>> files;
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), source);
    if (Hidden(relative)) continue;
    files.emplace_back(prefix + "/" + relative.generic_string(), entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) throw Failure{"no files in " + source.string()};

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw Failure{zip_error_strerror(&error)};
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(buffer);
    throw Failure{zip_error_strerror(&error)};
  }
  zip_source_keep(buffer);  // the bytes are read back from it after closing
  // ZIP keeps local time: a fixed local time gives the same bytes in every time zone.
  std::tm noon{};
  noon.tm_year = 2020 - 1900;
  noon.tm_mon = 0;
  noon.tm_mday = 1;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const time_t fixedTime = std::mktime(&noon);
  std::vector<std::string> contents;  // libzip reads them when the archive is closed
  contents.reserve(files.size());
  for (const auto& [name, path] : files) {
    contents.push_back(ReadFile(path));
    const std::string& bytes = contents.back();
    zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      std::string why = zip_strerror(archive);
      zip_discard(archive);
      zip_source_free(buffer);
      throw Failure{"cannot add " + name + ": " + why};
    }
    zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, index, fixedTime, 0);
    zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
  }
  if (zip_close(archive) != 0) {
    std::string why = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    throw Failure{"cannot write the archive: " + why};
  }
  std::string bytes;
  zip_stat_t st;
  if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(st.size);
    zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (read != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
  }
  zip_source_free(buffer);
  if (bytes.empty()) throw Failure{"cannot read the archive back"};
  return bytes;
}

std::string AsmString(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string EmbeddingSource(const fs::path& zip, const std::string& bytes, const std::string& symbol) {
  char checksum[32];
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
  const std::string begin = "quelvar_resource_" + symbol + "_begin";
  const std::string end = "quelvar_resource_" + symbol + "_end";
  std::string s;
  s += "// Generated by packzip; do not edit. Archive of " + std::to_string(bytes.size()) +
       " bytes, FNV-1a " + checksum + ".\n";
  s += "#include <cstddef>\n#include <string_view>\n\n";
  s += "asm(\".section .rodata." + symbol + ",\\\"a\\\",@progbits\\n\"\n";
  s += "    \".balign 16\\n\"\n";
  s += "    \".globl " + begin + "\\n.hidden " + begin + "\\n" + begin + ":\\n\"\n";
  s += "    \".incbin \\\"" + AsmString(AsmString(zip.string())) + "\\\"\\n\"\n";
  s += "    \".globl " + end + "\\n.hidden " + end + "\\n" + end + ":\\n\"\n";
  s += "    \".previous\\n\");\n\n";
  s += "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char " + begin + "[];\n";
  s += "extern \"C\" __attribute__((visibility(\"hidden\"))) const unsigned char " + end + "[];\n\n";
  s += "namespace quelvar::resources {\n\n";
  s += "std::string_view " + symbol + "() {\n";
  s += "  return {reinterpret_cast<const char*>(" + begin + "), static_cast<std::size_t>(" + end + " - " +
       begin + ")};\n";
  s += "}\n\n}  // namespace quelvar::resources\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: packzip SOURCE_DIR PREFIX OUT.zip OUT.cpp SYMBOL\n";
    return 2;
  }
  try {
    std::string bytes = Pack(argv[1], argv[2]);
    fs::path zip = fs::absolute(argv[3]);
    WriteFile(zip, bytes);
    WriteFile(argv[4], EmbeddingSource(zip, bytes, argv[5]));
  } catch (const Failure& f) {
    std::cerr << "packzip: " << f.text << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "packzip: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
