/*
 * Reads and checks saved state before the framework's XML parser sees it. Bytes come from a file
 * through readFile, which refuses anything that is not a regular file or is too large, or from a
 * host blob with an 8-byte header through parse. Both paths end in parseChecked, which rejects
 * invalid UTF-8 and then runs measure, a hand scan that accepts only simple XML forms and counts
 * nesting depth, attributes per element and references. Only when every limit holds does it build
 * the tree and check the root tag. Parsed carries the tree or an error phrase, and whether the
 * header promised more bytes than arrived.
 */
#include "StateDocument.h"
#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StateDocument
{
namespace
{
constexpr juce::uint32 magicNumber = 0x21324356;
// Four bytes of magic number, then the length of the XML text as a four-byte little-endian value.
constexpr size_t headerBytes = 8;

bool startsWith (const char* text, size_t length, size_t at, const char* prefix) noexcept
{
    // Returns false at the end of the text, so a prefix cut off by the end never matches.
    for (size_t k = 0; prefix[k] != 0; ++k)
        if (at + k >= length || text[at + k] != prefix[k])
            return false;
    return true;
}

// Position just after the next occurrence of terminator, or length when there is none.
size_t skipPast (const char* text, size_t length, size_t from, const char* terminator) noexcept
{
    const size_t n = std::strlen (terminator);
    for (size_t i = from; i + n <= length; ++i)
        if (std::memcmp (text + i, terminator, n) == 0)
            return i + n;
    // An unclosed comment or CDATA section therefore consumes the rest of the text and ends the
    // scan.
    return length;
}

bool isNumberSyntax (const juce::String& text) noexcept
{
    // Accepts an optional sign, then digits with an optional fraction, needing at least one digit
    // in all: .5 and 5. pass, but a lone . does not. An exponent must have digits, and inf, nan,
    // hex and trailing text fail, so 1e and 2x are refused.
    auto p = text.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (p.isDigit())
    {
        ++p;
        ++digits;
    }
    if (*p == '.')
    {
        ++p;
        while (p.isDigit())
        {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (! p.isDigit())
            return false;
        while (p.isDigit())
            ++p;
    }
    return p.isEmpty();
}

juce::String describeSize (size_t bytes)
{
    // Counts whole units, rounded down, so a 1.5 MB limit reads 1 MB; anything below 1 MB is given
    // in KB.
    return bytes >= (1u << 20) ? juce::String ((int) (bytes >> 20)) + " MB" : juce::String ((int) (bytes >> 10)) + " KB";
}

size_t countReferences (const char* text, size_t length) noexcept
{
    return (size_t) std::count (text, text + length, '&');
}

Parsed parseChecked (const char* text, size_t length, const juce::String& rootTag, bool truncated)
{
    Parsed result;
    result.truncated = truncated;
    // The framework's UTF-8 reader trusts a lead byte's length, so a sequence cut
    // off by the end of the text would make the parser read past it.
    if (! juce::CharPointer_UTF8::isValidString (text, (int) length))
    {
        result.error = "its text is not valid UTF-8";
        return result;
    }

    // The shape checks run before the framework parses, so a document that nests too deeply or has
    // too many attributes is refused without building any tree.
    const auto shape = measure (text, length, maximumDepth, maximumAttributes);
    if (shape.fault != nullptr)
    {
        result.error = juce::String ("its XML ") + shape.fault;
        return result;
    }
    if (shape.deepest > maximumDepth)
    {
        result.error = "its XML nests more than " + juce::String (maximumDepth) + " levels deep";
        return result;
    }
    // Each attribute costs the framework a linear search when the tree is built.
    if (shape.mostAttributes > maximumAttributes)
    {
        result.error = "an XML element has more than " + juce::String (maximumAttributes) + " attributes";
        return result;
    }
    // The budget is references times length. Dividing instead keeps that product from overflowing,
    // and since references > 0 means there is text, length is above 0 whenever the division runs.
    if (const auto references = countReferences (text, length); references > 0 && references > maximumReferenceWork / length)
    {
        result.error = "its XML holds too many character references (" + juce::String ((juce::int64) references) + ") for its size";
        return result;
    }

    juce::XmlDocument document (juce::String::fromUTF8 (text, (int) length));
    result.xml = document.getDocumentElement();
    if (result.xml == nullptr)
    {
        result.error = "its XML does not parse";
        if (document.getLastParseError().isNotEmpty())
            result.error << " (" << document.getLastParseError() << ")";
        return result;
    }
    // Tag names match without regard to case; on a mismatch the tree is dropped, so callers see no
    // element along with the error.
    if (! result.xml->getTagName().equalsIgnoreCase (rootTag))
    {
        result.error = "its root element is <" + result.xml->getTagName() + ">, not <" + rootTag + ">";
        result.xml.reset();
    }
    return result;
}
} // namespace

namespace
{
// The framework's reader accepts loose forms (a reference that runs to any later ';',
// a quote or a stray character inside a tag) where it nests elements differently
// from what a plain scan counts; the scan below takes only the forms its writer
// produces, so the depth it counts is the depth that reader recurses to.
bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isHexDigit (char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool startsWithIgnoringCase (const char* text, size_t length, size_t at, const char* prefix) noexcept
{
    // Only the text is lowered, so each prefix must be written in lower case; &AMP; then matches
    // &amp;.
    for (size_t k = 0; prefix[k] != 0; ++k)
        if (at + k >= length || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[at + k]) != (juce::juce_wchar) prefix[k])
            return false;
    return true;
}

// The length of the reference at text[at] ('&'): one of the five named ones or a
// character number of a real code point; 0 for anything else.
size_t referenceLength (const char* text, size_t length, size_t at) noexcept
{
    for (const char* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        if (startsWithIgnoringCase (text, length, at, name))
            return std::strlen (name);
    if (! startsWith (text, length, at, "&#"))
        return 0;
    size_t i = at + 2;
    const bool hex = i < length && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    const size_t digitsStart = i;
    juce::uint32 code = 0;
    for (; i < length && (hex ? isHexDigit (text[i]) : (text[i] >= '0' && text[i] <= '9')); ++i)
    {
        // At most six hex or seven decimal digits are read, which keeps code well inside 32 bits
        // before the range test. The decimal path uses the hex digit function too, which gives the
        // same values for 0 to 9.
        if (i - digitsStart >= (hex ? 6u : 7u))
            return 0;
        code = code * (hex ? 16u : 10u) + (juce::uint32) juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i]);
    }
    // Zero, values above 0x10FFFF and the surrogate range are refused, so &#x41; is accepted with
    // a length of 6, while &#0; and &#xD800; give 0.
    const bool codePoint = code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    // A number needs at least one digit and a ';' right after the digits, so &#65 with no ';' is
    // refused.
    return i > digitsStart && i < length && text[i] == ';' && codePoint ? i + 1 - at : 0;
}

size_t skipSpaces (const char* text, size_t length, size_t i) noexcept
{
    while (i < length && isSpace (text[i]))
        ++i;
    return i;
}

size_t skipName (const char* text, size_t length, size_t i) noexcept
{
    while (i < length && isNameChar (text[i]))
        ++i;
    return i;
}

constexpr const char* badReference = "uses a reference other than &amp; &lt; &gt; &quot; &apos; or a character number";
constexpr const char* badTag = "has a malformed tag";
} // namespace

Shape measure (const char* text, size_t length, int depthLimit, int attributeLimit) noexcept
{
    Shape shape;
    int depth = 0;
    bool rootSeen = false;
    size_t i = 0;
    // Nothing after the root element is read.
    while (i < length && ! (rootSeen && depth == 0))
    {
        // A reference is checked wherever it appears in text content, so a malformed & anywhere
        // before the root closes is a fault.
        if (text[i] == '&')
        {
            const auto n = referenceLength (text, length, i);
            if (n == 0)
            {
                shape.fault = badReference;
                return shape;
            }
            i += n;
            continue;
        }
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (text, length, i, "<!--"))
            i = skipPast (text, length, i + 4, "-->");
        else if (startsWith (text, length, i, "<![CDATA["))
            i = skipPast (text, length, i + 9, "]]>");
        else if (startsWith (text, length, i, "<?"))
        {
            // Inside an element, one followed by text sends the reader round in circles.
            if (depth > 0)
            {
                shape.fault = "holds a processing instruction (<?...?>) inside an element";
                return shape;
            }
            i = skipPast (text, length, i + 2, "?>");
        }
        else if (startsWith (text, length, i, "<!"))
        {
            // A document type declaration could define entities.
            shape.fault = "holds a declaration (<!...>)";
            return shape;
        }
        else if (startsWith (text, length, i, "</"))
        {
            // A closing tag needs a name, optional spaces and then '>'.
            const auto nameEnd = skipName (text, length, i + 2);
            const auto end = skipSpaces (text, length, nameEnd);
            if (nameEnd == i + 2 || end >= length || text[end] != '>')
            {
                shape.fault = badTag;
                return shape;
            }
            // Depth never goes below 0, so a stray closing tag cannot make later nesting count
            // shallower.
            depth = std::max (0, depth - 1);
            i = end + 1;
        }
        else
        {
            // An opening tag: its name, then name="value" pairs, then > or />.
            size_t j = skipName (text, length, i + 1);
            if (j == i + 1)
            {
                shape.fault = badTag;
                return shape;
            }
            int attributes = 0;
            for (;;)
            {
                j = skipSpaces (text, length, j);
                if (j >= length)
                {
                    shape.fault = badTag;
                    return shape;
                }
                if (text[j] == '>' || startsWith (text, length, j, "/>"))
                    break;
                const auto nameEnd = skipName (text, length, j);
                const auto equals = skipSpaces (text, length, nameEnd);
                const auto open = skipSpaces (text, length, equals + 1);
                // Each attribute needs a name, '=' and a quoted value; spaces are allowed around
                // the '='.
                if (nameEnd == j || equals >= length || text[equals] != '=' || open >= length || (text[open] != '"' && text[open] != '\''))
                {
                    shape.fault = badTag;
                    return shape;
                }
                // Counting stops as soon as the limit is passed. mostAttributes is left at limit +
                // 1 with no fault set, and parseChecked's later comparison reports it.
                if (++attributes > attributeLimit)
                {
                    shape.mostAttributes = attributes;
                    return shape;
                }
                j = open + 1;
                // The value runs to the same kind of quote that opened it, so the other quote may
                // appear inside, and every & in it must be a valid reference.
                while (j < length && text[j] != text[open])
                {
                    const auto n = text[j] == '&' ? referenceLength (text, length, j) : 1;
                    if (n == 0)
                    {
                        shape.fault = badReference;
                        return shape;
                    }
                    j += n;
                }
                if (j >= length)
                {
                    shape.fault = badTag;
                    return shape;
                }
                ++j;
            }
            shape.mostAttributes = std::max (shape.mostAttributes, attributes);
            // Any opening tag marks the root as seen; a self-closing root leaves depth at 0 and
            // ends the scan at once.
            rootSeen = true;
            if (text[j] == '>')
            {
                shape.deepest = std::max (shape.deepest, ++depth);
                // As with the attribute limit, deepest is left at limit + 1 with no fault, for the
                // caller to compare.
                if (shape.deepest > depthLimit)
                    return shape;
                i = j + 1;
            }
            else
                i = j + 2;
        }
    }
    return shape;
}

int nestingDepth (const char* text, size_t length, int limit) noexcept
{
    // Attributes get no limit here, so only depth ends the scan early; a fault still stops it and
    // returns the depth reached so far.
    return measure (text, length, limit, std::numeric_limits<int>::max()).deepest;
}

juce::String readFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    // The default cap allows the largest document plus the header and one byte, the same bound
    // parse applies to host data.
    return readFile (file, bytes, maximumBytes + headerBytes + 1);
}

juce::String readFile (const juce::File& file, juce::MemoryBlock& bytes, size_t maxBytes)
{
    // Non-blocking, so opening a FIFO returns at once; the checks use the open file.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The path is looked up by name only after open fails, to tell a folder apart from other
    // failures.
    if (fd < 0)
        return file.isDirectory() ? "it is a folder" : "it cannot be opened";
    struct stat info = {};
    juce::String error;
    // The size and type come from the opened descriptor, so the checks apply to the very file
    // being read.
    if (::fstat (fd, &info) != 0)
        error = "it cannot be read";
    else if (! S_ISREG (info.st_mode))
        error = S_ISDIR (info.st_mode) ? "it is a folder" : "it is not a regular file";
    else if ((juce::uint64) info.st_size > (juce::uint64) maxBytes)
        error = "it is larger than " + describeSize (maxBytes);
    else
    {
        bytes.setSize ((size_t) info.st_size);
        size_t done = 0;
        while (done < bytes.getSize())
        {
            const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - done);
            // A read error or the end of the file stops the loop.
            if (n <= 0)
                break;
            done += (size_t) n;
        }
        // The block is cut to what arrived, so a file that shrank reads short and one that grew is
        // read only up to its earlier size.
        bytes.setSize (done);
        if (done == 0)
            error = emptyFileError;
    }
    ::close (fd);
    // On any error the caller gets no partial bytes.
    if (error.isNotEmpty())
        bytes.reset();
    return error;
}

bool isRegularFile (const juce::File& file)
{
    struct stat info = {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

Parsed parse (const void* data, size_t size, const juce::String& rootTag)
{
    Parsed result;
    const auto* bytes = static_cast<const char*> (data);

    // The checks run from cheapest to dearest, and the size cap matches readFile's default.
    if (data == nullptr || size == 0)
        result.error = "the data is empty";
    else if (size > maximumBytes + headerBytes + 1)
        result.error = "it is larger than " + juce::String ((int) (maximumBytes >> 20)) + " MB";
    else if (size <= headerBytes)
        result.error = "it is too short (" + juce::String ((int) size) + " bytes)";
    else if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        result.error = "it does not start with the state's magic number";
    if (result.error.isNotEmpty())
        return result;

    const auto storedLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    const size_t available = size - headerBytes;
    if (storedLength == 0)
    {
        result.error = "it holds no XML text";
        return result;
    }
    // A header that claims more than arrived still has what is there parsed, with truncated
    // reported; a shorter claim leaves the bytes after it unread.
    const bool truncated = storedLength > available;
    // Only the bytes present are read, even when the header claims more.
    const size_t length = std::min (storedLength, available);

    return parseChecked (bytes + headerBytes, length, rootTag, truncated);
}

Parsed parseText (const char* text, size_t length, const juce::String& rootTag)
{
    return parseChecked (text, length, rootTag, false);
}

Parsed readXmlFile (const juce::File& file, size_t maxBytes, const juce::String& rootTag)
{
    juce::MemoryBlock bytes;
    if (auto error = readFile (file, bytes, maxBytes); error.isNotEmpty())
    {
        Parsed refused;
        refused.error = std::move (error);
        return refused;
    }
    return parseText (static_cast<const char*> (bytes.getData()), bytes.getSize(), rootTag);
}

std::optional<double> finiteNumber (const juce::var& value)
{
    double v = 0.0;
    // A bool converts to 0 or 1 like any number.
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        v = (double) value;
    else if (value.isString())
    {
        const auto text = value.toString().trim();
        // A string must be a plain number once trimmed. 1e999 passes the syntax check but converts
        // to infinity, which is refused below.
        if (! isNumberSyntax (text))
            return std::nullopt;
        v = text.getDoubleValue();
    }
    else
        return std::nullopt;
    if (! std::isfinite (v))
        return std::nullopt;
    return v;
}
} // namespace StateDocument
