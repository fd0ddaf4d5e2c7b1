#include "server/backend/Database.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include "platform/base/Json.h"

namespace atrium::server {
namespace {

// Run in this order at every opening. IF NOT EXISTS leaves an existing table alone, so a column
// added here does not reach a database file that already has the table. The UNIQUE constraints are
// what the upsert in `Put` and the REPLACE in `PutSave` act on.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS logins (id TEXT PRIMARY KEY, key TEXT, user TEXT, seal TEXT, expires INTEGER)",
    "CREATE TABLE IF NOT EXISTS documents (kind TEXT, owner TEXT, name TEXT, body TEXT, UNIQUE (kind, owner, name))",
    ("CREATE TABLE IF NOT EXISTS saves (serial INTEGER PRIMARY KEY AUTOINCREMENT, workspace TEXT, kind TEXT, slot TEXT,"
     " session TEXT, history TEXT, body TEXT, UNIQUE (workspace, kind, slot, session, history))"),
    "CREATE INDEX IF NOT EXISTS latest_saves ON saves (workspace, kind, serial)",
};

Value Column(sqlite3_stmt* statement, int index) {
    if (sqlite3_column_type(statement, index) == SQLITE_INTEGER) return int64_t(sqlite3_column_int64(statement, index));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    // A NULL column becomes a null Value. The byte count is asked for after the text, as SQLite
    // advises, and keeps text with embedded zero bytes whole.
    return text ? Value(std::string(text, sqlite3_column_bytes(statement, index))) : Value();
}

}  // namespace

Database::Database(const Path& file, Durability durability) {
    std::filesystem::create_directories(file.parent_path());
    try {
        // SQLite can hand out a connection even when opening fails. The catch block closes it,
        // because the destructor does not run for an object whose constructor throws.
        if (sqlite3_open(file.c_str(), &_connection) != SQLITE_OK)
            throw std::runtime_error("Cannot open " + file.string());
        // Done before WAL mode is switched on: SQLite gives its side files the permissions of the
        // main file.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // In WAL mode, FULL syncs the log at each commit, while OFF leaves the moment of writing
        // to the operating system. The setting belongs to the connection, so it is made at every
        // opening.
        Run(durability == Durability::OnDisk ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
        Run("PRAGMA journal_mode = WAL");
        for (const char* statement : kSchema) Run(statement);
    } catch (...) {
        sqlite3_close(_connection);
        throw;
    }
}

Database::~Database() {
    sqlite3_close(_connection);
}

std::vector<Database::Row> Database::Run(const char* text, std::initializer_list<Value> arguments) {
    auto expect = [&](bool fine) {
        if (!fine) throw std::runtime_error(fmt::format("The database failed: {}", sqlite3_errmsg(_connection)));
    };
    sqlite3_stmt* statement = nullptr;
    expect(sqlite3_prepare_v2(_connection, text, -1, &statement, nullptr) == SQLITE_OK);
    // Finalizes the statement on each way out, also when a bind or step below throws.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalizer(statement, sqlite3_finalize);

    // SQLite counts parameters from 1. One argument too many makes the bind fail and throws; one
    // too few leaves its "?" as NULL without an error.
    for (int index = 1; const Value& argument : arguments) {
        // Numbers are stored as 64-bit integers, everything else as text. SQLITE_STATIC lets
        // SQLite read the text in place, which works because the arguments outlive the statement.
        int result = argument.IsNumber() ? sqlite3_bind_int64(statement, index, argument.ToInt64())
                                         : sqlite3_bind_text(statement, index, argument.AsText().data(),
                                                             int(argument.AsText().size()), SQLITE_STATIC);
        expect(result == SQLITE_OK);
        ++index;
    }

    std::vector<Row> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int index = 0; index < sqlite3_column_count(statement); ++index) row.push_back(Column(statement, index));
    }
    // Whatever ends the loop other than DONE, such as a busy database or a broken constraint,
    // throws and drops the rows gathered so far.
    expect(result == SQLITE_DONE);
    return rows;
}

Value Database::Get(std::string_view kind, std::string_view owner, std::string_view name) {
    auto rows = Run("SELECT body FROM documents WHERE kind = ? AND owner = ? AND name = ?", {kind, owner, name});
    return rows.empty() ? Value() : ParseJson(rows[0][0].AsText());
}

void Database::Put(std::string_view kind, std::string_view owner, std::string_view name, const Value& document) {
    // Updates the row in place, so it keeps its rowid and its position in `List`. A REPLACE would
    // delete it and add it again at the end.
    Run("INSERT INTO documents VALUES (?, ?, ?, ?) ON CONFLICT DO UPDATE SET body = excluded.body",
        {kind, owner, name, WriteJson(document)});
}

bool Database::Remove(std::string_view kind, std::string_view owner, std::string_view name) {
    // RETURNING yields a row for each deleted document, so an empty result means that there was
    // nothing to remove.
    return !Run("DELETE FROM documents WHERE kind = ? AND owner = ? AND name = ? RETURNING 1", {kind, owner, name})
                .empty();
}

std::vector<Value> Database::List(std::string_view kind, std::string_view owner) {
    std::vector<Value> documents;
    for (const Row& row :
         Run("SELECT body FROM documents WHERE kind = ? AND owner = ? ORDER BY rowid", {kind, owner})) {
        documents.push_back(ParseJson(row[0].AsText()));
    }
    return documents;
}

void Database::PutSave(const Save& save, const std::string& json) {
    // Here REPLACE is needed: a save with the same five stamps is deleted and inserted again under
    // a new serial. If saves 1 and 2 exist and the first is stored again, it gets serial 3, and
    // `LastSave` then returns it.
    Run("REPLACE INTO saves (workspace, kind, slot, session, history, body) VALUES (?, ?, ?, ?, ?, ?)",
        {save.workspace, save.kind, save.slot, save.session, save.history, json});
}

Value Database::LastSave(std::string_view workspace, std::string_view kind) {
    auto rows =
        Run("SELECT body FROM saves WHERE workspace = ? AND kind = ? ORDER BY serial DESC LIMIT 1", {workspace, kind});
    return rows.empty() ? Value() : ParseJson(rows[0][0].AsText());
}

}  // namespace atrium::server
