/*
 * Helpers shared by the central server tests. They build packed client messages the way a client
 * would (login, coded request, file request, number and text), and read a packed message back into
 * its kind and first text fields. List fields can then be parsed into a TParamList.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "messaging/message_kinds.h"
#include "messaging/string_line.h"
#include "params/param_list.h"
#include "support/temp_folder.h"

namespace px3::server_test {

// Bytes that zlib cannot shrink much.
inline std::string RandomBytes(size_t size, unsigned seed) {
    // The fixed seed makes the bytes the same on every run; each byte keeps the low 8 bits of one
    // 32-bit draw.
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator());
    }
    return bytes;
}

inline std::string LoginMessage(const std::string& user, const std::string& password,
                                const std::string& application) {
    TStringLine line;
    line.SetKind(mkLogin);
    // Fields go in a fixed order: a leading 1, user, password, application, and a fixed two-byte
    // text last.
    line.AddField(1);
    line.AddField(user);
    line.AddField(password);
    line.AddField(application);
    line.AddField(std::string("6\x02"));
    return line.Pack();
}

inline std::string RequestMessage(int32_t code, const TParamList& request, int32_t flag = 1) {
    TStringLine line;
    line.SetKind(mkCodedParamList);
    line.AddField(code);
    line.AddField(request.GetWireText(false));
    // flag defaults to 1, the value every test sends.
    line.AddField(flag);
    return line.Pack();
}

inline std::string FileRequestMessage(const std::string& file_name) {
    TParamList request;
    request.FastAdd("FileName", file_name);
    // Code 5202 with a single FileName param; without that param the server answers with an error.
    return RequestMessage(5202, request);
}

inline std::string NumberAndTextMessage(uint8_t kind, int32_t number, const std::string& text) {
    TStringLine line;
    line.SetKind(kind);
    line.AddField(number);
    line.AddField(text);
    return line.Pack();
}

// A packed message read back: its kind and the texts of its first fields.
struct ReadMessage {
    uint8_t kind = 0;
    std::vector<std::string> fields;

    std::unique_ptr<TParamList> List(size_t field) const {
        // at() throws std::out_of_range for a field Read did not take, so callers must ask Read
        // for enough fields.
        return TParamList::CreateFromWireText(fields.at(field));
    }
};

// Takes exactly field_count texts in order and leaves any later fields unread.
inline ReadMessage Read(const std::string& packed, int field_count) {
    TStringLine line;
    line.Unpack(packed);
    ReadMessage message;
    message.kind = line.Kind();
    for (int i = 0; i < field_count; ++i) {
        message.fields.push_back(line.NextText());
    }
    return message;
}

}  // namespace px3::server_test
