#pragma once

#include <QByteArray>
#include <QMap>

// Reads one HTTP/1.1 request from bytes that arrive in arbitrary pieces. It stops at the first request:
// the fixture server answers every request with "Connection: close", so nothing after it matters.
class CHttpRequestParser
{
public:
    enum class State { Incomplete, Complete, BadRequest, HeadersTooLarge, BodyTooLarge };

    static constexpr qsizetype MaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype MaxBodyBytes = 16 * 1024 * 1024;

    // Once the state is no longer Incomplete, further data is ignored and the state stays.
    State feed(const QByteArray& data);
    State state() const { return m_state; }

    bool headersComplete() const { return m_headersComplete; }
    // True while the client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const;

    const QByteArray& method() const { return m_method; }
    const QByteArray& target() const { return m_target; }
    // Names in lower case; repeated fields joined with ", ".
    const QMap<QByteArray, QByteArray>& headers() const { return m_headers; }
    const QByteArray& body() const { return m_body; }

private:
    enum class BodyMode { None, Length, Chunked };
    enum class ChunkPhase { Size, Data, DataEnd, Trailer };

    State fail(State state);
    bool requestLineMayBeValid() const;
    bool parseRequestLine(const QByteArray& line);
    State parseHead(const QByteArray& head);
    State parseBody();
    State parseChunked();
    // Takes one line from m_buffer at m_pos; false when no complete line is there yet.
    bool takeLine(QByteArray& line);

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    State m_state = State::Incomplete;
    bool m_headersComplete = false;
    QByteArray m_method;
    QByteArray m_target;
    QMap<QByteArray, QByteArray> m_headers;
    QByteArray m_body;
    BodyMode m_bodyMode = BodyMode::None;
    qsizetype m_contentLength = 0;
    ChunkPhase m_chunkPhase = ChunkPhase::Size;
    qsizetype m_chunkRemaining = 0;
    qsizetype m_trailerBytes = 0;
};
