#pragma once

#include <initializer_list>

#include "platform/base/Files.h"
#include "platform/base/Value.h"

struct sqlite3;

namespace atrium::server {

/// What the server remembers, in SQLite. A statement that returns has reached the disk. Errors throw.
class Database {
public:
    using Row = std::vector<Value>;

    Database(const Path& file, Durability durability);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// One statement. Its text is a constant: all data goes in as arguments, one for each "?".
    std::vector<Row> Run(const char* statement, std::initializer_list<Value> arguments = {});

    // Small JSON documents, by kind, owner and name: consents, used codes, avatars.
    /// Null when there is none.
    Value Get(std::string_view kind, std::string_view owner, std::string_view name = {});
    void Put(std::string_view kind, std::string_view owner, std::string_view name, const Value& document);
    bool Remove(std::string_view kind, std::string_view owner, std::string_view name);
    /// In the order they were first put.
    std::vector<Value> List(std::string_view kind, std::string_view owner);

    /// A room's saved state is one document of each kind. Earlier ones stay, under their session and history stamps.
    struct Save {
        std::string workspace, kind, slot, session, history;
    };
    void PutSave(const Save& save, const std::string& json);
    /// Null when there is none.
    Value LastSave(std::string_view workspace, std::string_view kind);

private:
    sqlite3* _connection = nullptr;
};

}  // namespace atrium::server
