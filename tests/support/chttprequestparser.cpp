/*
 * Collects the bytes of one HTTP request until it is complete or refused. feed() appends to a
 * buffer, searches it for the empty line that ends the head, parses that head once and passes what
 * follows to the body phase, which later calls resume. The read position, chunk phase and byte
 * counts are members, so input may break off inside a line or a chunk and go on in the next call.
 * A result of Incomplete means "accepted so far, send more"; any other state is final and empties
 * the buffer.
 */
#include "chttprequestparser.h"

#include <algorithm>

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // The array's length leaves out the terminating NUL, so a NUL byte is no token character, as
    // it would be with strchr().
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isVisible(char c)
{
    // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they are
    // above 0x7f).
    return c > 0x20 && c < 0x7f;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A chunk size line has no business being long; past this it is garbage.
constexpr qsizetype MaxChunkSizeLine = 4096;

} // namespace

CHttpRequestParser::State CHttpRequestParser::feed(const QByteArray& data)
{
    if (m_state != State::Incomplete)
        return m_state;
    m_buffer += data;

    if (!m_headersComplete) {
        qsizetype headEnd = -1;
        for (;;) {
            // m_pos stays at the start of the first unfinished line, so finished lines are not
            // scanned again. With "GET / HTTP/1.1\r\n\r\n" the first line ends at 16, the second
            // has length 17 - 16 - 1 = 0, and headEnd becomes 18.
            const qsizetype lineStart = m_pos;
            const qsizetype newline = m_buffer.indexOf('\n', m_pos);
            if (newline < 0)
                break;
            // The comparison keeps at() from looking before the line, or at index -1 when the
            // buffer starts with a newline.
            const bool carriageReturn = newline > lineStart && m_buffer.at(newline - 1) == '\r';
            const qsizetype lineLength = newline - lineStart - (carriageReturn ? 1 : 0);
            m_pos = newline + 1;
            if (lineLength != 0)
                continue;
            if (lineStart == 0) {
                // Clients may send stray empty lines before the request line (RFC 9112, 2.2).
                m_buffer.remove(0, m_pos);
                m_pos = 0;
                continue;
            }
            headEnd = m_pos;
            break;
        }
        if (headEnd < 0) {
            if (m_buffer.size() > MaxHeaderBytes)
                return fail(State::HeadersTooLarge);
            // Rejecting early keeps clients that speak something else (TLS, binary) from waiting for nothing.
            if (!requestLineMayBeValid())
                return fail(State::BadRequest);
            return State::Incomplete;
        }
        // The check above only sees unfinished heads; one that arrives complete in a single large
        // piece has to be measured here.
        if (headEnd > MaxHeaderBytes)
            return fail(State::HeadersTooLarge);
        const QByteArray head = m_buffer.left(headEnd);
        // From here on the buffer starts with the body, and m_pos counts from there.
        m_buffer.remove(0, headEnd);
        m_pos = 0;
        m_headersComplete = true;
        if (const State headState = parseHead(head); headState != State::Incomplete)
            return fail(headState);
    }
    return parseBody();
}

bool CHttpRequestParser::expectsContinue() const
{
    // Stays true on every call until the body is complete, so a caller that sends the interim
    // response must remember having done so. A head refused for its announced length has already
    // left Incomplete and gives false.
    return m_state == State::Incomplete && m_headersComplete && m_bodyMode != BodyMode::None
        && m_headers.value("expect").toLower() == "100-continue";
}

CHttpRequestParser::State CHttpRequestParser::fail(State state)
{
    m_state = state;
    m_buffer.clear();
    m_pos = 0;
    return state;
}

bool CHttpRequestParser::requestLineMayBeValid() const
{
    // A finished first line gets the full check, on a separate parser so that this one's method
    // and target stay untouched. An unfinished one is only checked for impossible bytes: a TLS
    // handshake starts with 0x16 and fails at once.
    const qsizetype newline = m_buffer.indexOf('\n');
    if (newline >= 0) {
        QByteArray line = m_buffer.left(newline);
        if (line.endsWith('\r'))
            line.chop(1);
        CHttpRequestParser probe;
        return probe.parseRequestLine(line);
    }
    for (qsizetype i = 0; i < m_buffer.size(); ++i) {
        const char c = m_buffer.at(i);
        // A carriage return as the last byte may be half of a line end whose newline is still to
        // come; anywhere else it is refused.
        const bool trailingCarriageReturn = c == '\r' && i == m_buffer.size() - 1;
        if (!isVisible(c) && c != ' ' && !trailingCarriageReturn)
            return false;
    }
    return true;
}

bool CHttpRequestParser::parseRequestLine(const QByteArray& line)
{
    // split() keeps empty parts, so two spaces in a row give four parts and are refused, just like
    // a line without a version.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3)
        return false;
    const QByteArray& method = parts.at(0);
    const QByteArray& target = parts.at(1);
    const QByteArray& version = parts.at(2);
    if (!isToken(method) || target.isEmpty() || !std::all_of(target.begin(), target.end(), isVisible))
        return false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return false;
    m_method = method;
    m_target = target;
    return true;
}

// Returns Incomplete when the head is acceptable, having set m_bodyMode for parseBody(); any other
// state is the reason for refusal.
CHttpRequestParser::State CHttpRequestParser::parseHead(const QByteArray& head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || !parseRequestLine(lines.first()))
        return State::BadRequest;

    QByteArray contentLength;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty())
            break;
        // Folded continuation lines are obsolete and a known smuggling vector.
        if (line.startsWith(' ') || line.startsWith('\t'))
            return State::BadRequest;
        const qsizetype colon = line.indexOf(':');
        // Covers both a missing colon (-1) and an empty name (0). The name is not trimmed, so
        // "Host : x" fails the token check on its space.
        if (colon <= 0)
            return State::BadRequest;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isToken(name))
            return State::BadRequest;
        for (const char c : value) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return State::BadRequest;
        }
        if (name == "content-length") {
            // Equal repeats count as one and are not joined, since "5, 5" would fail the digit
            // check below; differing ones leave the body's end ambiguous.
            if (!contentLength.isNull() && contentLength != value)
                return State::BadRequest;
            contentLength = value;
            m_headers.insert(name, value);
            continue;
        }
        if (m_headers.contains(name))
            m_headers[name] += ", " + value;
        else
            m_headers.insert(name, value);
    }

    if (m_headers.contains("transfer-encoding")) {
        if (!contentLength.isNull())
            return State::BadRequest;
        // Only plain chunked can be decoded here, so a list such as "gzip, chunked" is refused
        // too.
        if (m_headers.value("transfer-encoding").toLower() != "chunked")
            return State::BadRequest;
        m_bodyMode = BodyMode::Chunked;
        return State::Incomplete;
    }
    if (!contentLength.isNull()) {
        // The empty case needs its own test because all_of() is true for no characters. Fifteen
        // digits cannot overflow toLongLong(), so the size limit below compares the real number.
        if (contentLength.isEmpty() || contentLength.size() > 15
            || !std::all_of(
                contentLength.begin(), contentLength.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return State::BadRequest;
        m_contentLength = contentLength.toLongLong();
        if (m_contentLength > MaxBodyBytes)
            return State::BodyTooLarge;
        // A length of 0 leaves the mode at None, and the request is complete with its head.
        if (m_contentLength > 0)
            m_bodyMode = BodyMode::Length;
    }
    return State::Incomplete;
}

CHttpRequestParser::State CHttpRequestParser::parseBody()
{
    switch (m_bodyMode) {
    case BodyMode::None:
        m_buffer.clear();
        return m_state = State::Complete;
    case BodyMode::Length:
        // m_body stays empty until the whole body is there; bytes beyond the announced length are
        // dropped with the buffer.
        if (m_buffer.size() < m_contentLength)
            return State::Incomplete;
        m_body = m_buffer.left(m_contentLength);
        m_buffer.clear();
        return m_state = State::Complete;
    case BodyMode::Chunked:
        break;
    }
    const State state = parseChunked();
    if (state == State::Incomplete) {
        // Consumed bytes go, and m_pos must return to 0 with them. After "5\r\nab" the buffer is
        // empty, m_body holds "ab" and m_chunkRemaining is 3.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        return state;
    }
    if (state == State::Complete) {
        m_buffer.clear();
        m_pos = 0;
        return m_state = state;
    }
    return fail(state);
}

// Leaves m_pos alone when it returns false, so the next attempt starts at the same line.
bool CHttpRequestParser::takeLine(QByteArray& line)
{
    const qsizetype newline = m_buffer.indexOf('\n', m_pos);
    if (newline < 0)
        return false;
    line = m_buffer.mid(m_pos, newline - m_pos);
    if (line.endsWith('\r'))
        line.chop(1);
    m_pos = newline + 1;
    return true;
}

// Each break leaves the switch, and the loop goes on with the new phase. "3\r\nabc\r\n0\r\n\r\n"
// passes through Size, Data, DataEnd, Size and Trailer, where the empty line completes it.
CHttpRequestParser::State CHttpRequestParser::parseChunked()
{
    for (;;) {
        switch (m_chunkPhase) {
        case ChunkPhase::Size: {
            QByteArray line;
            if (!takeLine(line))
                return m_buffer.size() - m_pos > MaxChunkSizeLine ? State::BadRequest : State::Incomplete;
            // Chunk extensions are ignored: "1a;x=1" is a chunk of 26 bytes.
            const qsizetype semicolon = line.indexOf(';');
            const QByteArray digits = (semicolon >= 0 ? line.left(semicolon) : line).trimmed();
            if (digits.isEmpty() || digits.size() > 15
                || !std::all_of(digits.begin(), digits.end(), isHexDigit))
                return State::BadRequest;
            const qsizetype size = digits.toLongLong(nullptr, 16);
            if (size == 0) {
                m_chunkPhase = ChunkPhase::Trailer;
                break;
            }
            // Tested before any byte of the chunk is taken, so m_body never grows past the limit.
            if (m_body.size() + size > MaxBodyBytes)
                return State::BodyTooLarge;
            m_chunkRemaining = size;
            m_chunkPhase = ChunkPhase::Data;
            break;
        }
        case ChunkPhase::Data: {
            const qsizetype take = std::min(m_chunkRemaining, m_buffer.size() - m_pos);
            m_body.append(m_buffer.constData() + m_pos, take);
            m_pos += take;
            m_chunkRemaining -= take;
            if (m_chunkRemaining > 0)
                return State::Incomplete;
            m_chunkPhase = ChunkPhase::DataEnd;
            break;
        }
        case ChunkPhase::DataEnd: {
            const qsizetype available = m_buffer.size() - m_pos;
            if (available == 0)
                return State::Incomplete;
            if (m_buffer.at(m_pos) == '\n') {
                m_pos += 1;
            } else if (m_buffer.at(m_pos) == '\r') {
                // Nothing is consumed while the newline is missing, so the next call finds the
                // carriage return again.
                if (available < 2)
                    return State::Incomplete;
                if (m_buffer.at(m_pos + 1) != '\n')
                    return State::BadRequest;
                m_pos += 2;
            } else {
                return State::BadRequest;
            }
            m_chunkPhase = ChunkPhase::Size;
            break;
        }
        case ChunkPhase::Trailer: {
            const qsizetype before = m_pos;
            QByteArray line;
            if (!takeLine(line)) {
                // m_trailerBytes counts finished lines across calls, since the buffer has shed
                // them; the unfinished rest is added for this test only and counted once its line
                // is complete.
                return m_trailerBytes + (m_buffer.size() - m_pos) > MaxHeaderBytes ? State::HeadersTooLarge
                                                                                   : State::Incomplete;
            }
            m_trailerBytes += m_pos - before;
            if (m_trailerBytes > MaxHeaderBytes)
                return State::HeadersTooLarge;
            // Trailer fields carry nothing the fixtures need.
            if (line.isEmpty())
                return State::Complete;
            break;
        }
        }
    }
}
