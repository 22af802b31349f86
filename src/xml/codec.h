// The program's ANSI code page: a fixed Windows-1252 table that round-trips all 256 bytes.
// Files are read and written through it; no byte-order mark is looked for or written.
#pragma once

#include <string>
#include <string_view>

namespace vexo::xml {

// Bytes in Windows-1252 to UTF-8. Never fails: every byte has a character.
std::string AnsiToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes. A character the code page cannot hold (or a broken UTF-8
// sequence) becomes "?", and *replaced is set when that happened.
std::string Utf8ToAnsi(std::string_view utf8, bool* replaced = nullptr);

// Whether the code page holds the character (every byte stands for one: the 251 of Windows-1252 and
// the five bytes it leaves undefined, which keep their C1 value).
bool IsAnsiCharacter(char32_t cp);

// Passes a UTF-8 text through the code page and back, as text written to a file and read again.
std::string AnsiRoundTrip(std::string_view utf8, bool* replaced = nullptr);

// What a path names, for readers that take regular files only: a directory, a device, a FIFO or a
// socket would make them fail, wait for a writer, or read without end (/dev/zero).
enum class TFileKind { Missing, Regular, Directory, Device, Fifo, Socket, Other };
// Follows symbolic links; Missing also when the path cannot be examined.
TFileKind FileKindOf(const std::string& path);

// Reads a whole regular file through the code page. Throws vexo::Exception when it cannot be read,
// naming what the path is when it is no regular file.
std::string ReadAnsiFile(const std::string& path);

// Writes a text through the code page. Throws vexo::Exception when it cannot be written.
// Returns false (having written "?" for them) when some characters could not be held.
bool WriteAnsiFile(const std::string& path, std::string_view utf8);

}  // namespace vexo::xml
