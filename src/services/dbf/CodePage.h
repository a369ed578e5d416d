#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lq::dbf {

// The character sets a table's text can be stored in. Ascii is what a file
// gets whose language driver byte is 0 or one this reader does not know;
// Utf8 is never named by a driver byte, only by a .cpg file or by text that
// is valid UTF-8 throughout.
enum class CodePage { Ascii, Cp437, Cp850, Cp1252, Latin1, Cp866, Utf8 };

// The code page named by a language driver byte (header offset 29).
CodePage CodePageOfDriver(std::uint8_t driver);
// The driver byte this program's tools write for a code page.
std::uint8_t DriverOfCodePage(CodePage page);
const char* CodePageName(CodePage page);
// The code page a .cpg file names, as GDAL and GIS tools write it ("UTF-8",
// "1252", "ISO-8859-1", "850", "437", "866" ...); Ascii when it names none
// that this reader decodes.
CodePage CodePageOfCpg(std::string_view text);

// The Unicode character of byte `b` in `page`, or 0 when the byte stands for
// no character there (ASCII above 0x7F, the five holes of CP1252, the C1
// controls of ISO-8859-1). Utf8 is not a single-byte page: 0 above 0x7F.
char32_t Decode(CodePage page, unsigned char b);
// The byte of character `c` in `page`, or -1 when it has none.
int Encode(CodePage page, char32_t c);

void AppendUtf8(std::string& out, char32_t c);

// Reads one UTF-8 character at `pos`, advancing it; returns -1 (and leaves
// pos) on a malformed, overlong or surrogate sequence.
long NextUtf8(std::string_view text, std::size_t& pos);

} // namespace lq::dbf
