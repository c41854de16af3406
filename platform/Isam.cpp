#include "platform/Isam.h"

#include <atomic>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/PathNames.h"

// Each store file is one SQLite database (rollback journal, full sync), so
// that every change is atomic and durable when its call returns. Its tables:
//   isam_meta      format marker and the file's kind ("file" or "superfile")
//   isam_member    one row per data file with the name of its index
//   isam_resource  resources of the data files
//   isam_record    records with their keys; the row id is the position
// A database without isam_meta is a file whose creation never committed: it
// counts as absent and may be created again.
//
// Every statement binds its values; no SQL text is ever built from a name,
// a key or a record.

namespace {
std::atomic<uint32_t> g_writeGeneration{0};
}  // namespace

uint32_t IsamWriteGeneration() {
  return g_writeGeneration.load(std::memory_order_relaxed);
}

namespace {

// The store's SQL. Commands run as they stand and take no value; statements
// are prepared once per connection and bind every value (?1, ?2, ...).
// Rows are X(name, changes, SQL); `changes`: a failure of the text is a
// failed write, not a failed read.
#define ISAM_COMMANDS(X)                                                                       \
  /* Setting up a connection, and the tables of a new store file. */                           \
  X(Configure, false, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;")              \
  X(CreateSchema, true,                                                                        \
    "CREATE TABLE isam_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"                       \
    "CREATE TABLE isam_member(id INTEGER PRIMARY KEY,"                                         \
    " data_name TEXT NOT NULL UNIQUE COLLATE NOCASE,"                                          \
    " index_name TEXT UNIQUE COLLATE NOCASE, key_length INTEGER, key_kind INTEGER);"           \
    "CREATE TABLE isam_resource(member INTEGER NOT NULL, type INTEGER NOT NULL,"               \
    " number INTEGER NOT NULL, name BLOB NOT NULL, value BLOB NOT NULL,"                       \
    " PRIMARY KEY(member, type, number, name)) WITHOUT ROWID;"                                 \
    "CREATE TABLE isam_record(pos INTEGER PRIMARY KEY AUTOINCREMENT, member INTEGER NOT NULL," \
    " key BLOB NOT NULL, data BLOB NOT NULL, UNIQUE(member, key));")                           \
  /* Transactions, and the savepoint of one change inside an open one. */                      \
  X(Begin, true, "BEGIN IMMEDIATE")                                                            \
  X(BeginRead, false, "BEGIN DEFERRED")                                                        \
  X(Commit, true, "COMMIT")                                                                    \
  X(RollBack, true, "ROLLBACK")                                                                \
  X(BeginChange, true, "SAVEPOINT isam_change")                                                \
  X(ReleaseChange, true, "RELEASE isam_change")                                                \
  X(UndoChange, true, "ROLLBACK TO isam_change")

#define ISAM_STATEMENTS(X)                                                                        \
  /* The store file's kind and format. */                                                         \
  X(HasMeta, false, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'isam_meta'") \
  X(ReadMeta, false, "SELECT key, value FROM isam_meta")                                          \
  X(WriteMeta, true, "INSERT INTO isam_meta(key, value) VALUES('format', ?1), ('kind', ?2)")      \
  /* Data files and their indexes. */                                                             \
  X(FindMemberByData, false, "SELECT id FROM isam_member WHERE data_name = ?1")                   \
  X(SoleMember, false, "SELECT id FROM isam_member ORDER BY id LIMIT 1")                          \
  X(FindIndexOfMember, false,                                                                     \
    "SELECT key_length FROM isam_member WHERE id = ?1 AND index_name = ?2")                       \
  X(InsertMember, true, "INSERT INTO isam_member(data_name) VALUES(?1)")                          \
  X(SetIndex, true,                                                                               \
    "UPDATE isam_member SET index_name = ?2, key_length = ?3, key_kind = ?4"                      \
    " WHERE id = ?1 AND index_name IS NULL")                                                      \
  /* Keys, ?1 = member. KeyEqual .. KeyLast in the order of IsamSeek. */                          \
  X(KeyEqual, false, "SELECT pos, key FROM isam_record WHERE member = ?1 AND key = ?2")           \
  X(KeyAtOrAfter, false,                                                                          \
    "SELECT pos, key FROM isam_record WHERE member = ?1 AND key >= ?2 ORDER BY key ASC LIMIT 1")  \
  X(KeyAtOrBefore, false,                                                                         \
    "SELECT pos, key FROM isam_record WHERE member = ?1 AND key <= ?2 ORDER BY key DESC LIMIT 1") \
  X(KeyAfter, false,                                                                              \
    "SELECT pos, key FROM isam_record WHERE member = ?1 AND key > ?2 ORDER BY key ASC LIMIT 1")   \
  X(KeyBefore, false,                                                                             \
    "SELECT pos, key FROM isam_record WHERE member = ?1 AND key < ?2 ORDER BY key DESC LIMIT 1")  \
  X(KeyFirst, false,                                                                              \
    "SELECT pos, key FROM isam_record WHERE member = ?1 ORDER BY key ASC LIMIT 1")                \
  X(KeyLast, false,                                                                               \
    "SELECT pos, key FROM isam_record WHERE member = ?1 ORDER BY key DESC LIMIT 1")               \
  X(KeyCount, false, "SELECT count(*) FROM isam_record WHERE member = ?1")                        \
  X(KeyAt, false,                                                                                 \
    "SELECT pos, key FROM isam_record WHERE member = ?1 ORDER BY key ASC LIMIT 1 OFFSET ?2")      \
  /* Records. The record at a position: ?1 = position, ?2 = member. */                            \
  /* With the size of the store file: no record of it can be longer. */                           \
  X(RecordLength, false,                                                                          \
    "SELECT length(data), (SELECT page_count FROM pragma_page_count()) *"                         \
    " (SELECT page_size FROM pragma_page_size())"                                                 \
    " FROM isam_record WHERE pos = ?1 AND member = ?2")                                           \
  X(RecordRead, false, "SELECT data FROM isam_record WHERE pos = ?1 AND member = ?2")             \
  X(RecordKeyAt, false, "SELECT key FROM isam_record WHERE pos = ?1 AND member = ?2")             \
  X(RecordOfKey, false, "SELECT pos FROM isam_record WHERE member = ?1 AND key = ?2")             \
  X(RecordDelete, true, "DELETE FROM isam_record WHERE pos = ?1")                                 \
  X(RecordInsert, true, "INSERT INTO isam_record(member, key, data) VALUES(?1, ?2, ?3)")          \
  /* Resources, identified by ?1 = member, ?2 = type, ?3 = number, ?4 = name. */                  \
  X(ResourceGet, false,                                                                           \
    "SELECT value FROM isam_resource WHERE member = ?1 AND type = ?2 AND number = ?3"             \
    " AND name = ?4")                                                                             \
  X(ResourceInsert, true,                                                                         \
    "INSERT INTO isam_resource(member, type, number, name, value) VALUES(?1, ?2, ?3, ?4, ?5)")    \
  X(ResourceUpdate, true,                                                                         \
    "UPDATE isam_resource SET value = ?5 WHERE member = ?1 AND type = ?2 AND number = ?3"         \
    " AND name = ?4")

#define ISAM_NAME(name, changes, sql) k##name,
#define ISAM_ROW(name, changes, sql) {sql, changes},

enum Command { ISAM_COMMANDS(ISAM_NAME) kCommandCount };
enum Stmt { ISAM_STATEMENTS(ISAM_NAME) kStmtCount };

struct SqlRow {
  const char* sql;
  bool changes;
};

constexpr SqlRow kCommands[kCommandCount] = {ISAM_COMMANDS(ISAM_ROW)};
constexpr SqlRow kStatements[kStmtCount] = {ISAM_STATEMENTS(ISAM_ROW)};

#undef ISAM_ROW
#undef ISAM_NAME
#undef ISAM_STATEMENTS
#undef ISAM_COMMANDS

const char kFormat[] = "kestrelon-isam-1";

enum class SlotKind { Free, Superfile, Data, Index };

struct Database {
  sqlite3* handle = nullptr;
  std::string path;
  bool superfile = false;
  bool readOnly = false;
  int references = 0;
  bool inTransaction = false;
  // A read transaction of a hold (IsamHoldReads) is open on the connection.
  bool readHeld = false;
  // The number whose creation the open transaction holds; closing that
  // number first discards the creation. -1 for an explicit transaction.
  int32_t creator = -1;
  // The file did not exist, or held no committed store file, before this
  // process created it; it is removed if it is closed without a commit.
  bool newFile = false;
  bool committed = true;
  sqlite3_stmt* statements[kStmtCount] = {};
  std::map<DWORD, int32_t> locks;  // position -> data file number holding its lock
};

struct Slot {
  SlotKind kind = SlotKind::Free;
  Database* db = nullptr;
  int64_t member = 0;  // isam_member.id of a data or index file
  DWORD keyLength = 0;
};

std::vector<Slot> slots;
std::vector<Database*> databases;
int32_t lastError = ISAM_OK;
int readHolds = 0;  // IsamHoldReads(true) calls not yet ended

// Test hook (IsamSetStepFailure): the step that fails, and its result.
constexpr int kInjectedFailure = 0x7F00;
long failSkip = -1;
int32_t failResult = ISAM_OK;

int32_t Fail(int32_t result) {
  lastError = result;
  return result;
}

int32_t FromSqlite(int rc, bool writing) {
  if (rc == kInjectedFailure)
    return failResult;
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return ISAM_OK;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ISAM_BUSY;
    case SQLITE_READONLY:
      return ISAM_READ_ONLY;
    case SQLITE_FULL:
      return ISAM_STORE_FULL;
    case SQLITE_NOMEM:
      return ISAM_NO_MEMORY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ISAM_BAD_FILE;
    case SQLITE_CANTOPEN:
      return ISAM_NO_FILE;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ISAM_ACCESS_DENIED;
    default:
      return writing ? ISAM_WRITE_FAILED : ISAM_READ_FAILED;
  }
}

void EnsureStarted() {
  if (slots.empty())
    slots.resize(1000);
}

// The open file under the number, of any kind; null when there is none.
Slot* AnySlot(int32_t number) {
  EnsureStarted();
  if (number < 0 || static_cast<size_t>(number) >= slots.size())
    return nullptr;
  Slot& slot = slots[number];
  if (slot.kind == SlotKind::Free || slot.db == nullptr || slot.db->handle == nullptr)
    return nullptr;
  return &slot;
}

Slot* SlotOf(int32_t number, SlotKind kind) {
  Slot* slot = AnySlot(number);
  return slot != nullptr && slot->kind == kind ? slot : nullptr;
}

int32_t Exec(sqlite3* handle, Command which) {
  int rc = sqlite3_exec(handle, kCommands[which].sql, nullptr, nullptr, nullptr);
  return FromSqlite(rc, kCommands[which].changes);
}

// Ends the read transaction of a hold on the connection, if one is open.
void EndHeldRead(Database* db) {
  if (!db->readHeld)
    return;
  db->readHeld = false;
  if (!sqlite3_get_autocommit(db->handle) && Exec(db->handle, kCommit) != ISAM_OK &&
      !sqlite3_get_autocommit(db->handle))
    Exec(db->handle, kRollBack);
}

// Before any change: no held read may stand in a writer's way, on this
// connection or on another one to the same file.
void EndHeldReads() {
  for (Database* db : databases)
    EndHeldRead(db);
}

// Under a hold, the reads of a connection outside a transaction share one
// read transaction, so that the file's lock is taken once for all of them.
void HoldRead(Database* db) {
  if (db->readHeld && sqlite3_get_autocommit(db->handle))
    db->readHeld = false;  // a failure ended it
  if (readHolds == 0 || db->readHeld || db->inTransaction || !sqlite3_get_autocommit(db->handle))
    return;
  db->readHeld = Exec(db->handle, kBeginRead) == ISAM_OK;
}

// A value for the next parameter of a statement.
struct Bound {
  enum class Kind { Number, Text, Bytes } kind;
  int64_t number;
  const void* bytes;  // Text: NUL-terminated
  DWORD length;
};

Bound Number(int64_t value) {
  return {Bound::Kind::Number, value, nullptr, 0};
}
Bound Text(const char* text) {
  return {Bound::Kind::Text, 0, text, 0};
}
Bound Text(const std::string& text) {
  return Text(text.c_str());
}
// Bytes that are bound as a blob; no bytes make an empty blob, never null.
Bound Bytes(const void* bytes, DWORD length) {
  return {Bound::Kind::Bytes, 0, length != 0 ? bytes : "", length};
}

// One run of a statement of the table: prepared (once per connection of a
// Database, or for this run alone on a bare connection), bound to its
// values and stepped by the caller. Reset (or finalized) on leaving scope,
// so that no read stays open.
class Query {
public:
  Query(Database* db, Stmt which, std::initializer_list<Bound> values = {}) : m_which(which) {
    if (kStatements[which].changes)
      EndHeldReads();
    else
      HoldRead(db);
    sqlite3_stmt*& cached = db->statements[which];
    if (cached == nullptr) {
      m_rc = sqlite3_prepare_v2(db->handle, kStatements[which].sql, -1, &cached, nullptr);
      if (m_rc != SQLITE_OK)
        cached = nullptr;
    } else {
      sqlite3_reset(cached);
      sqlite3_clear_bindings(cached);
    }
    m_stmt = cached;
    Bind(values);
  }

  Query(sqlite3* handle, Stmt which, std::initializer_list<Bound> values = {})
      : m_which(which), m_owned(true) {
    m_rc = sqlite3_prepare_v2(handle, kStatements[which].sql, -1, &m_stmt, nullptr);
    if (m_rc != SQLITE_OK) {
      sqlite3_finalize(m_stmt);
      m_stmt = nullptr;
    }
    Bind(values);
  }

  ~Query() {
    if (m_stmt == nullptr)
      return;
    if (m_owned)
      sqlite3_finalize(m_stmt);
    else
      sqlite3_reset(m_stmt);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // The next row: SQLITE_ROW, SQLITE_DONE or a failure. A statement that
  // could not be prepared answers why, without counting as a step.
  int Step() {
    if (m_stmt == nullptr)
      return m_rc;
    if (failSkip >= 0 && failSkip-- == 0)
      return kInjectedFailure;
    return sqlite3_step(m_stmt);
  }

  // Steps to a row that should be there: ISAM_OK on it, `none` when there is
  // no row, the store's result for a failure.
  int32_t Row(int32_t none) {
    int rc = Step();
    if (rc == SQLITE_DONE)
      return none;
    return rc == SQLITE_ROW ? ISAM_OK : Result(rc);
  }

  bool Prepared() const { return m_stmt != nullptr; }

  // The store's result for what Step answered.
  int32_t Result(int rc) const { return FromSqlite(rc, kStatements[m_which].changes); }

  // Columns of the row that Step reached.
  int64_t NumberAt(int column) const { return sqlite3_column_int64(m_stmt, column); }
  const char* TextAt(int column) const {
    return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
  }
  const void* BytesAt(int column) const { return sqlite3_column_blob(m_stmt, column); }
  int LengthAt(int column) const { return sqlite3_column_bytes(m_stmt, column); }

private:
  void Bind(std::initializer_list<Bound> values) {
    if (m_stmt == nullptr)
      return;
    int parameter = 1;
    for (const Bound& value : values) {
      switch (value.kind) {
        case Bound::Kind::Number:
          sqlite3_bind_int64(m_stmt, parameter, value.number);
          break;
        case Bound::Kind::Text:
          sqlite3_bind_text(m_stmt, parameter, static_cast<const char*>(value.bytes), -1,
                            SQLITE_TRANSIENT);
          break;
        case Bound::Kind::Bytes:
          sqlite3_bind_blob(m_stmt, parameter, value.bytes, static_cast<int>(value.length),
                            SQLITE_TRANSIENT);
          break;
      }
      ++parameter;
    }
  }

  Stmt m_which;
  bool m_owned = false;
  sqlite3_stmt* m_stmt = nullptr;
  int m_rc = SQLITE_OK;
};

// Runs a statement that changes the file: ISAM_OK when it ran to its end;
// `refused` when a constraint refused the change (ISAM_OK: no such answer,
// the refusal is a failure like any other).
int32_t Run(Database* db, Stmt which, std::initializer_list<Bound> values,
            int32_t refused = ISAM_OK) {
  Query query(db, which, values);
  int rc = query.Step();
  if (rc == SQLITE_DONE)
    return ISAM_OK;
  if (refused != ISAM_OK && (rc & 0xFF) == SQLITE_CONSTRAINT)
    return refused;
  return query.Result(rc);
}

// One change: its own transaction, or a savepoint inside the open one, so
// that a failed change undoes all of its steps and nothing else.
class ChangeScope {
public:
  explicit ChangeScope(Database* db) : m_db(db) {
    EndHeldReads();
    m_result = Exec(db->handle, db->inTransaction ? kBeginChange : kBegin);
    m_open = m_result == ISAM_OK;
  }
  ~ChangeScope() {
    if (m_open)
      Undo();
  }
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

  int32_t Result() const { return m_result; }

  int32_t Commit() {
    m_open = false;
    int32_t result = Exec(m_db->handle, m_db->inTransaction ? kReleaseChange : kCommit);
    if (result != ISAM_OK) {
      // A commit that failed leaves the transaction to be rolled back.
      if (!sqlite3_get_autocommit(m_db->handle) && !m_db->inTransaction)
        Exec(m_db->handle, kRollBack);
    }
    return result;
  }

private:
  void Undo() {
    if (m_db->inTransaction) {
      Exec(m_db->handle, kUndoChange);
      Exec(m_db->handle, kReleaseChange);
    } else if (!sqlite3_get_autocommit(m_db->handle)) {
      Exec(m_db->handle, kRollBack);
    }
  }

  Database* m_db;
  int32_t m_result = ISAM_OK;
  bool m_open = false;
};

// The file-name part of a name: after the last '\', ':' or '!'.
std::string LeafName(const std::string& name) {
  size_t cut = name.find_last_of("\\:!");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool ToWide(const std::string& text, std::u16string& wide) {
  wide.assign(text.size() + 1, u'\0');
  int n =
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  if (n <= 0)
    return false;
  wide.resize(n - 1);
  return true;
}

// The POSIX path of a Windows-style name; false when a folder on the way is
// missing.
bool PosixPath(const std::string& name, std::string& posix, bool& exists) {
  std::u16string wide;
  if (name.empty() || !ToWide(name, wide))
    return false;
  SResolvedPath resolved;
  if (ResolveWindowsPath(wide.c_str(), resolved) != ERROR_SUCCESS || resolved.isRoot)
    return false;
  posix = resolved.posix;
  exists = resolved.exists;
  return true;
}

void FinalizeStatements(Database* db) {
  for (sqlite3_stmt*& stmt : db->statements) {
    if (stmt != nullptr)
      sqlite3_finalize(stmt);
    stmt = nullptr;
  }
}

void RemoveFiles(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}

int32_t BeginTransaction(Database* db, int32_t creator) {
  EndHeldReads();
  int32_t result = Exec(db->handle, kBegin);
  if (result == ISAM_OK) {
    db->inTransaction = true;
    db->creator = creator;
  }
  return result;
}

void EndTransaction(Database* db) {
  db->inTransaction = false;
  db->creator = -1;
}

int32_t RollBack(Database* db) {
  int32_t result = Exec(db->handle, kRollBack);
  EndTransaction(db);
  return result;
}

// Rolls back the creation transaction that the number holds, if any.
void DiscardCreation(Database* db, int32_t number) {
  if (db->inTransaction && db->creator == number && db->handle != nullptr)
    RollBack(db);
}

void ReleaseDatabase(Database* db) {
  if (--db->references > 0)
    return;
  EndHeldRead(db);
  FinalizeStatements(db);
  if (db->inTransaction)
    Exec(db->handle, kRollBack);
  sqlite3_close_v2(db->handle);
  db->handle = nullptr;
  if (db->newFile && !db->committed)
    RemoveFiles(db->path);
  for (size_t i = 0; i < databases.size(); ++i) {
    if (databases[i] == db) {
      databases.erase(databases.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
  }
  delete db;
}

// The kind recorded in a store file: "file", "superfile", or empty when the
// file holds no committed store file.
int32_t ReadKind(sqlite3* handle, std::string& kind) {
  kind.clear();
  {
    Query probe(handle, kHasMeta);
    int rc = probe.Step();
    if (rc == SQLITE_DONE)
      return ISAM_OK;
    if (rc != SQLITE_ROW)
      return probe.Result(rc);
  }
  Query meta(handle, kReadMeta);
  bool formatSeen = false;
  int rc;
  while ((rc = meta.Step()) == SQLITE_ROW) {
    const char* key = meta.TextAt(0);
    const char* value = meta.TextAt(1);
    if (key == nullptr || value == nullptr)
      continue;
    if (std::strcmp(key, "format") == 0)
      formatSeen = std::strcmp(value, kFormat) == 0;
    else if (std::strcmp(key, "kind") == 0)
      kind = value;
  }
  if (rc != SQLITE_DONE)
    return meta.Result(rc);
  if (!formatSeen || (kind != "file" && kind != "superfile"))
    return ISAM_BAD_FILE;
  return ISAM_OK;
}

int32_t Configure(sqlite3* handle) {
  sqlite3_busy_timeout(handle, 2000);
  sqlite3_extended_result_codes(handle, 0);
  return Exec(handle, kConfigure);
}

// Takes a connection into the list of open store files; null when memory
// fails (the caller closes the connection).
Database* AddDatabase(sqlite3* handle, const std::string& path, bool superfile, bool readOnly) {
  Database* db = new (std::nothrow) Database;
  if (db == nullptr)
    return nullptr;
  db->handle = handle;
  db->path = path;
  db->superfile = superfile;
  db->readOnly = readOnly;
  db->references = 1;
  databases.push_back(db);
  return db;
}

// Opens an existing store file of the given kind, sharing a connection that
// is open already in the same mode.
int32_t OpenDatabase(const std::string& name, bool superfile, DWORD mode, Database*& out) {
  out = nullptr;
  if (mode != ISAM_READ_WRITE && mode != ISAM_READ_ONLY_MODE)
    return ISAM_BAD_ARGUMENT;
  bool readOnly = mode == ISAM_READ_ONLY_MODE;
  std::string path;
  bool exists = false;
  if (!PosixPath(name, path, exists) || !exists)
    return ISAM_NO_FILE;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return ISAM_NO_FILE;
  if (!S_ISREG(info.st_mode))
    return ISAM_WRONG_KIND;
  if (info.st_size == 0)
    return ISAM_NO_FILE;  // a creation that never committed
  // A file without write permission is read-only even to a user whom the
  // system would let write it.
  if (!readOnly &&
      (access(path.c_str(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
    return ISAM_ACCESS_DENIED;

  for (Database* db : databases) {
    if (db->path == path && db->readOnly == readOnly && db->committed) {
      if (db->superfile != superfile)
        return ISAM_WRONG_KIND;
      ++db->references;
      out = db;
      return ISAM_OK;
    }
  }

  sqlite3* handle = nullptr;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(handle);
    return FromSqlite(rc, false) == ISAM_NO_FILE ? ISAM_ACCESS_DENIED : FromSqlite(rc, false);
  }
  int32_t result = Configure(handle);
  std::string kind;
  if (result == ISAM_OK)
    result = ReadKind(handle, kind);
  if (result == ISAM_OK && kind.empty())
    result = ISAM_NO_FILE;
  if (result == ISAM_OK && (kind == "superfile") != superfile)
    result = ISAM_WRONG_KIND;
  if (result != ISAM_OK) {
    sqlite3_close_v2(handle);
    return result;
  }
  Database* db = AddDatabase(handle, path, superfile, readOnly);
  if (db == nullptr) {
    sqlite3_close_v2(handle);
    return ISAM_NO_MEMORY;
  }
  out = db;
  return ISAM_OK;
}

// Creates a store file and leaves it inside its creation transaction.
int32_t CreateDatabase(const std::string& name, bool superfile, int32_t creator, Database*& out) {
  out = nullptr;
  std::string path;
  bool exists = false;
  if (!PosixPath(name, path, exists))
    return ISAM_CANNOT_CREATE;
  for (Database* db : databases)
    if (db->path == path)
      return ISAM_FILE_EXISTS;
  if (exists) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      return ISAM_FILE_EXISTS;
    if (info.st_size != 0) {
      // A file whose creation never committed may be made again; any other
      // file is left alone.
      sqlite3* probe = nullptr;
      int rc = sqlite3_open_v2(path.c_str(), &probe, SQLITE_OPEN_READWRITE, nullptr);
      std::string kind;
      int32_t result = rc == SQLITE_OK ? Configure(probe) : FromSqlite(rc, false);
      if (result == ISAM_OK)
        result = ReadKind(probe, kind);
      sqlite3_close_v2(probe);
      if (result != ISAM_OK || !kind.empty())
        return ISAM_FILE_EXISTS;
    }
  }

  sqlite3* handle = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(handle);
    return ISAM_CANNOT_CREATE;
  }
  Database* db = AddDatabase(handle, path, superfile, false);
  if (db == nullptr) {
    sqlite3_close_v2(handle);
    if (!exists)
      RemoveFiles(path);
    return ISAM_NO_MEMORY;
  }
  db->newFile = true;
  db->committed = false;

  int32_t result = Configure(handle);
  if (result == ISAM_OK)
    result = BeginTransaction(db, creator);
  if (result == ISAM_OK)
    result = Exec(handle, kCreateSchema);
  if (result == ISAM_OK)
    result = Run(db, kWriteMeta, {Text(kFormat), Text(superfile ? "superfile" : "file")});
  if (result != ISAM_OK) {
    ReleaseDatabase(db);
    return result == ISAM_NO_MEMORY ? result : ISAM_CANNOT_CREATE;
  }
  out = db;
  return ISAM_OK;
}

int32_t TakeSlot(int32_t number, SlotKind kind, Database* db, int64_t member, DWORD keyLength) {
  Slot& slot = slots[number];
  slot.kind = kind;
  slot.db = db;
  slot.member = member;
  slot.keyLength = keyLength;
  return ISAM_OK;
}

// ISAM_OK when a file may be opened or created under the number.
int32_t CheckNumberFree(int32_t number) {
  EnsureStarted();
  if (number < 0)
    return ISAM_BAD_ARGUMENT;
  return static_cast<size_t>(number) < slots.size() && slots[number].kind == SlotKind::Free
             ? ISAM_OK
             : ISAM_NUMBER_IN_USE;
}

// The open superfile that a member name ("super!member") names.
Database* SuperfileOf(const std::string& name, std::string& member) {
  size_t bang = name.find('!');
  std::string super = name.substr(0, bang);
  member = name.substr(bang + 1);
  std::string path;
  bool exists = false;
  if (!PosixPath(super, path, exists))
    return nullptr;
  for (const Slot& slot : slots)
    if (slot.kind == SlotKind::Superfile && slot.db != nullptr && slot.db->path == path)
      return slot.db;
  return nullptr;
}

int32_t FindMember(Database* db, const std::string& dataName, int64_t& member) {
  Query query(db, kFindMemberByData, {Text(dataName)});
  int32_t result = query.Row(ISAM_NO_FILE);
  if (result == ISAM_OK)
    member = query.NumberAt(0);
  return result;
}

// The one data file of a store file that stands alone.
int32_t SoleMember(Database* db, int64_t& member) {
  Query query(db, kSoleMember);
  int32_t result = query.Row(ISAM_NO_FILE);
  if (result == ISAM_OK)
    member = query.NumberAt(0);
  return result;
}

int32_t InsertMember(Database* db, const std::string& dataName, int64_t& member) {
  int32_t result = Run(db, kInsertMember, {Text(dataName)}, ISAM_FILE_EXISTS);
  if (result == ISAM_OK)
    member = sqlite3_last_insert_rowid(db->handle);
  return result;
}

bool Writable(const Slot& slot) {
  return !slot.db->readOnly;
}

// Parses {type, number, name, NUL, value, NUL}; the value may be absent
// (a request).
bool ParseResource(const BYTE* bytes, DWORD length, bool withValue, uint32_t& type,
                   uint32_t& number, const BYTE*& name, DWORD& nameLength, const BYTE*& value,
                   DWORD& valueLength) {
  if (bytes == nullptr || length < 9)
    return false;
  type = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  number = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
  name = bytes + 8;
  const void* nul = std::memchr(name, 0, length - 8);
  if (nul == nullptr)
    return false;
  nameLength = static_cast<DWORD>(static_cast<const BYTE*>(nul) - name);
  value = nullptr;
  valueLength = 0;
  if (!withValue)
    return true;
  DWORD valueStart = 8 + nameLength + 1;
  if (valueStart >= length)
    return false;
  value = bytes + valueStart;
  nul = std::memchr(value, 0, length - valueStart);
  if (nul == nullptr)
    return false;
  valueLength = static_cast<DWORD>(static_cast<const BYTE*>(nul) - value);
  return true;
}

int32_t PutResource(int32_t data, LPCVOID bytes, DWORD length, bool add) {
  Slot* slot = SlotOf(data, SlotKind::Data);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (!Writable(*slot))
    return Fail(ISAM_READ_ONLY);
  uint32_t type = 0, number = 0;
  const BYTE *name = nullptr, *value = nullptr;
  DWORD nameLength = 0, valueLength = 0;
  if (!ParseResource(static_cast<const BYTE*>(bytes), length, true, type, number, name, nameLength,
                     value, valueLength))
    return Fail(ISAM_BAD_RESOURCE);
  Database* db = slot->db;
  ChangeScope change(db);
  if (change.Result() != ISAM_OK)
    return Fail(change.Result());
  int32_t result = Run(db, add ? kResourceInsert : kResourceUpdate,
                       {Number(slot->member), Number(type), Number(number), Bytes(name, nameLength),
                        Bytes(value, valueLength)},
                       add ? ISAM_RESOURCE_EXISTS : ISAM_OK);
  if (result != ISAM_OK)
    return Fail(result);
  if (!add && sqlite3_changes(db->handle) == 0)
    return Fail(ISAM_NO_RESOURCE);
  result = change.Commit();
  return result == ISAM_OK ? ISAM_OK : Fail(result);
}

// The data and index slots of one record file.
int32_t RecordPair(int32_t data, int32_t index, Slot*& dataSlot, Slot*& indexSlot) {
  dataSlot = SlotOf(data, SlotKind::Data);
  indexSlot = SlotOf(index, SlotKind::Index);
  if (dataSlot == nullptr || indexSlot == nullptr)
    return ISAM_NOT_OPEN;
  if (dataSlot->db != indexSlot->db || dataSlot->member != indexSlot->member)
    return ISAM_BAD_ARGUMENT;
  return ISAM_OK;
}

int32_t DeleteRecordRow(Database* db, int64_t position) {
  return Run(db, kRecordDelete, {Number(position)});
}

// Whether a data file number other than `data` holds the lock of the record.
bool LockedElsewhere(const Database* db, DWORD position, int32_t data) {
  auto lock = db->locks.find(position);
  return lock != db->locks.end() && lock->second != data;
}

}  // namespace

int32_t IsamStartInstance(int32_t, int32_t files, int32_t) {
  if (slots.empty())
    slots.resize(files > 0 && files <= 32767 ? static_cast<size_t>(files) : 1000);
  return ISAM_OK;
}

int32_t IsamLastError() {
  return lastError;
}

void IsamSetStepFailure(long skip, int32_t result) {
  failSkip = skip;
  failResult = result;
}
void IsamHoldReads(bool hold) {
  if (hold) {
    ++readHolds;
    return;
  }
  if (readHolds > 0 && --readHolds == 0)
    EndHeldReads();
}

void IsamClearError() {
  lastError = ISAM_OK;
}

int32_t IsamFreeFileNumber() {
  EnsureStarted();
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].kind == SlotKind::Free)
      return static_cast<int32_t>(i);
  Fail(ISAM_FILE_TABLE_FULL);
  return -1;
}

int32_t IsamOpenSuperfile(int32_t number, LPCSTR name, DWORD mode) {
  if (int32_t taken = CheckNumberFree(number); taken != ISAM_OK)
    return Fail(taken);
  if (name == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  Database* db = nullptr;
  int32_t result = OpenDatabase(name, true, mode, db);
  if (result != ISAM_OK)
    return Fail(result);
  return TakeSlot(number, SlotKind::Superfile, db, 0, 0);
}

int32_t IsamCreateSuperfile(int32_t number, LPCSTR name) {
  if (int32_t taken = CheckNumberFree(number); taken != ISAM_OK)
    return Fail(taken);
  if (name == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  Database* db = nullptr;
  int32_t result = CreateDatabase(name, true, number, db);
  if (result != ISAM_OK)
    return Fail(result);
  return TakeSlot(number, SlotKind::Superfile, db, 0, 0);
}

int32_t IsamOpenDataFile(int32_t number, LPCSTR name, DWORD mode) {
  if (int32_t taken = CheckNumberFree(number); taken != ISAM_OK)
    return Fail(taken);
  if (name == nullptr || (mode != ISAM_READ_WRITE && mode != ISAM_READ_ONLY_MODE))
    return Fail(ISAM_BAD_ARGUMENT);
  std::string text(name);
  if (text.find('!') != std::string::npos) {
    std::string memberName;
    Database* db = SuperfileOf(text, memberName);
    if (db == nullptr)
      return Fail(ISAM_NOT_OPEN);
    if (mode == ISAM_READ_WRITE && db->readOnly)
      return Fail(ISAM_ACCESS_DENIED);
    int64_t member = 0;
    int32_t result = FindMember(db, memberName, member);
    if (result != ISAM_OK)
      return Fail(result);
    ++db->references;
    return TakeSlot(number, SlotKind::Data, db, member, 0);
  }
  Database* db = nullptr;
  int32_t result = OpenDatabase(text, false, mode, db);
  if (result != ISAM_OK)
    return Fail(result);
  int64_t member = 0;
  result = SoleMember(db, member);
  if (result != ISAM_OK) {
    ReleaseDatabase(db);
    return Fail(result);
  }
  return TakeSlot(number, SlotKind::Data, db, member, 0);
}

int32_t IsamCreateDataFile(int32_t number, LPCSTR name) {
  if (int32_t taken = CheckNumberFree(number); taken != ISAM_OK)
    return Fail(taken);
  if (name == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  std::string text(name);
  Database* db = nullptr;
  std::string memberName = LeafName(text);
  if (memberName.empty())
    return Fail(ISAM_BAD_ARGUMENT);
  bool member = text.find('!') != std::string::npos;
  if (member) {
    db = SuperfileOf(text, memberName);
    if (db == nullptr)
      return Fail(ISAM_NOT_OPEN);
    if (db->readOnly)
      return Fail(ISAM_READ_ONLY);
    if (!db->inTransaction) {
      int32_t result = BeginTransaction(db, number);
      if (result != ISAM_OK)
        return Fail(result);
    }
    ++db->references;
  } else {
    int32_t result = CreateDatabase(text, false, number, db);
    if (result != ISAM_OK)
      return Fail(result);
  }
  int64_t id = 0;
  int32_t result = InsertMember(db, memberName, id);
  if (result != ISAM_OK) {
    DiscardCreation(db, number);
    ReleaseDatabase(db);
    return Fail(result);
  }
  return TakeSlot(number, SlotKind::Data, db, id, 0);
}

int32_t IsamOpenIndexFile(int32_t number, int32_t dataNumber, LPCSTR name) {
  if (int32_t taken = CheckNumberFree(number); taken != ISAM_OK)
    return Fail(taken);
  Slot* data = SlotOf(dataNumber, SlotKind::Data);
  if (data == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (name == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  Database* db = data->db;
  std::string leaf = LeafName(name);
  Query query(db, kFindIndexOfMember, {Number(data->member), Text(leaf)});
  int32_t result = query.Row(ISAM_NO_FILE);
  if (result != ISAM_OK)
    return Fail(result);
  int64_t keyLength = query.NumberAt(0);
  if (keyLength < 1 || keyLength > static_cast<int64_t>(ISAM_MAX_KEY_LENGTH))
    return Fail(ISAM_BAD_FILE);
  ++db->references;
  return TakeSlot(number, SlotKind::Index, db, data->member, static_cast<DWORD>(keyLength));
}

int32_t IsamCreateIndexFile(int32_t number, int32_t dataNumber, LPCSTR name, DWORD keyLength,
                            DWORD keyKind) {
  if (int32_t taken = CheckNumberFree(number); taken != ISAM_OK)
    return Fail(taken);
  Slot* data = SlotOf(dataNumber, SlotKind::Data);
  if (data == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (name == nullptr || keyLength < 1 || keyLength > ISAM_MAX_KEY_LENGTH)
    return Fail(ISAM_BAD_ARGUMENT);
  if (!Writable(*data))
    return Fail(ISAM_READ_ONLY);
  std::string leaf = LeafName(name);
  if (leaf.empty())
    return Fail(ISAM_BAD_ARGUMENT);
  Database* db = data->db;
  ChangeScope change(db);
  if (change.Result() != ISAM_OK)
    return Fail(change.Result());
  int32_t result =
      Run(db, kSetIndex, {Number(data->member), Text(leaf), Number(keyLength), Number(keyKind)},
          ISAM_FILE_EXISTS);
  if (result != ISAM_OK)
    return Fail(result);
  if (sqlite3_changes(db->handle) == 0)
    return Fail(ISAM_FILE_EXISTS);
  result = change.Commit();
  if (result != ISAM_OK)
    return Fail(result);
  ++db->references;
  return TakeSlot(number, SlotKind::Index, db, data->member, keyLength);
}

int32_t IsamCloseFile(int32_t number) {
  EnsureStarted();
  if (number < 0 || static_cast<size_t>(number) >= slots.size() ||
      slots[number].kind == SlotKind::Free)
    return Fail(ISAM_NOT_OPEN);
  Slot& slot = slots[number];
  Database* db = slot.db;
  if (db != nullptr) {
    for (auto it = db->locks.begin(); it != db->locks.end();)
      it = it->second == number ? db->locks.erase(it) : std::next(it);
    DiscardCreation(db, number);
    ReleaseDatabase(db);
  }
  slot = Slot{};
  return ISAM_OK;
}

int32_t IsamBeginTransaction(int32_t number) {
  Slot* slot = AnySlot(number);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  Database* db = slot->db;
  if (db->inTransaction)
    return Fail(ISAM_IN_TRANSACTION);
  if (db->readOnly)
    return Fail(ISAM_READ_ONLY);
  int32_t result = BeginTransaction(db, -1);
  return result == ISAM_OK ? ISAM_OK : Fail(result);
}

int32_t IsamCommitTransaction(int32_t number) {
  Slot* slot = AnySlot(number);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  Database* db = slot->db;
  if (!db->inTransaction)
    return Fail(ISAM_IN_TRANSACTION);
  int32_t result = Exec(db->handle, kCommit);
  if (result != ISAM_OK && !sqlite3_get_autocommit(db->handle))
    Exec(db->handle, kRollBack);
  EndTransaction(db);
  if (result != ISAM_OK)
    return Fail(result);
  db->committed = true;
  return ISAM_OK;
}

int32_t IsamAbortTransaction(int32_t number) {
  Slot* slot = AnySlot(number);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  Database* db = slot->db;
  if (!db->inTransaction)
    return Fail(ISAM_IN_TRANSACTION);
  int32_t result = RollBack(db);
  return result == ISAM_OK ? ISAM_OK : Fail(result);
}

int32_t IsamAddResource(int32_t data, LPCVOID bytes, DWORD length) {
  g_writeGeneration.fetch_add(1, std::memory_order_relaxed);
  return PutResource(data, bytes, length, true);
}

int32_t IsamUpdateResource(int32_t data, LPCVOID bytes, DWORD length) {
  g_writeGeneration.fetch_add(1, std::memory_order_relaxed);
  return PutResource(data, bytes, length, false);
}

int32_t IsamGetResource(int32_t data, LPCVOID request, DWORD requestLength, LPVOID result,
                        DWORD size, DWORD* resultLength) {
  Slot* slot = SlotOf(data, SlotKind::Data);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (result == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  uint32_t type = 0, number = 0;
  const BYTE *name = nullptr, *value = nullptr;
  DWORD nameLength = 0, valueLength = 0;
  if (!ParseResource(static_cast<const BYTE*>(request), requestLength, false, type, number, name,
                     nameLength, value, valueLength))
    return Fail(ISAM_BAD_RESOURCE);
  Query query(slot->db, kResourceGet,
              {Number(slot->member), Number(type), Number(number), Bytes(name, nameLength)});
  int32_t found = query.Row(ISAM_NO_RESOURCE);
  if (found != ISAM_OK)
    return Fail(found);
  const void* stored = query.BytesAt(0);
  DWORD storedLength = static_cast<DWORD>(query.LengthAt(0));
  uint64_t total = 8ull + nameLength + 1 + storedLength + 1;
  if (total > size)
    return Fail(ISAM_BUFFER_TOO_SMALL);
  BYTE* out = static_cast<BYTE*>(result);
  std::memcpy(out, request, 8 + nameLength + 1);
  if (storedLength != 0)
    std::memcpy(out + 8 + nameLength + 1, stored, storedLength);
  out[total - 1] = 0;
  if (resultLength != nullptr)
    *resultLength = static_cast<DWORD>(total);
  return ISAM_OK;
}

DWORD IsamFindKey(int32_t index, IsamSeek how, const BYTE* target, BYTE* keyOut) {
  Slot* slot = SlotOf(index, SlotKind::Index);
  if (slot == nullptr) {
    Fail(ISAM_NOT_OPEN);
    return 0;
  }
  static_assert(kKeyLast - kKeyEqual == ISAM_LAST - ISAM_EQUAL);
  if (how < ISAM_EQUAL || how > ISAM_LAST) {
    Fail(ISAM_BAD_ARGUMENT);
    return 0;
  }
  Stmt which = static_cast<Stmt>(kKeyEqual + (how - ISAM_EQUAL));
  bool needsTarget = how != ISAM_FIRST && how != ISAM_LAST;
  if (needsTarget && target == nullptr) {
    Fail(ISAM_BAD_ARGUMENT);
    return 0;
  }
  Query query = needsTarget
                    ? Query(slot->db, which, {Number(slot->member), Bytes(target, slot->keyLength)})
                    : Query(slot->db, which, {Number(slot->member)});
  int rc = query.Step();
  if (rc == SQLITE_DONE)
    return 0;
  if (rc != SQLITE_ROW) {
    Fail(query.Result(rc));
    return 0;
  }
  int64_t position = query.NumberAt(0);
  const void* key = query.BytesAt(1);
  int keyBytes = query.LengthAt(1);
  if (position <= 0 || position > 0xFFFFFFFF || keyBytes != static_cast<int>(slot->keyLength)) {
    Fail(ISAM_BAD_FILE);
    return 0;
  }
  if (keyOut != nullptr)
    std::memcpy(keyOut, key, slot->keyLength);
  return static_cast<DWORD>(position);
}

int32_t IsamKeyCount(int32_t index, DWORD* count) {
  Slot* slot = SlotOf(index, SlotKind::Index);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (count == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  Query query(slot->db, kKeyCount, {Number(slot->member)});
  int rc = query.Step();
  if (rc != SQLITE_ROW)
    return Fail(query.Result(rc));
  *count = static_cast<DWORD>(query.NumberAt(0));
  return ISAM_OK;
}

int32_t IsamKeyAt(int32_t index, DWORD n, BYTE* keyOut, DWORD* position) {
  Slot* slot = SlotOf(index, SlotKind::Index);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  Query query(slot->db, kKeyAt, {Number(slot->member), Number(n)});
  int32_t result = query.Row(ISAM_NO_KEY);
  if (result != ISAM_OK)
    return Fail(result);
  if (query.LengthAt(1) != static_cast<int>(slot->keyLength))
    return Fail(ISAM_BAD_FILE);
  if (keyOut != nullptr)
    std::memcpy(keyOut, query.BytesAt(1), slot->keyLength);
  if (position != nullptr)
    *position = static_cast<DWORD>(query.NumberAt(0));
  return ISAM_OK;
}

int32_t IsamKeyLength(int32_t index, DWORD* keyLength) {
  Slot* slot = SlotOf(index, SlotKind::Index);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (keyLength == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  *keyLength = slot->keyLength;
  return ISAM_OK;
}

int32_t IsamRecordLength(int32_t data, DWORD position, DWORD* length) {
  Slot* slot = SlotOf(data, SlotKind::Data);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (length == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  Query query(slot->db, kRecordLength, {Number(position), Number(slot->member)});
  int32_t result = query.Row(ISAM_NO_RECORD);
  if (result != ISAM_OK)
    return Fail(result);
  // A damaged file can state any length; one longer than the file itself
  // is refused before a caller sizes a buffer by it.
  const int64_t stated = query.NumberAt(0);
  if (stated < 0 || stated > query.NumberAt(1) || stated > 0xFFFFFFFFLL)
    return Fail(ISAM_BAD_FILE);
  *length = static_cast<DWORD>(stated);
  return ISAM_OK;
}

int32_t IsamReadRecord(int32_t data, DWORD position, LPVOID buffer, DWORD size) {
  Slot* slot = SlotOf(data, SlotKind::Data);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  if (buffer == nullptr && size != 0)
    return Fail(ISAM_BAD_ARGUMENT);
  Query query(slot->db, kRecordRead, {Number(position), Number(slot->member)});
  int32_t result = query.Row(ISAM_NO_RECORD);
  if (result != ISAM_OK)
    return Fail(result);
  const void* bytes = query.BytesAt(0);
  DWORD length = static_cast<DWORD>(query.LengthAt(0));
  if (length > size)
    return Fail(ISAM_BUFFER_TOO_SMALL);
  if (length != 0)
    std::memcpy(buffer, bytes, length);
  return ISAM_OK;
}

int32_t IsamWriteRecord(int32_t data, int32_t index, const BYTE* key, LPCVOID bytes, DWORD length,
                        DWORD* position) {
  g_writeGeneration.fetch_add(1, std::memory_order_relaxed);
  Slot *dataSlot = nullptr, *indexSlot = nullptr;
  int32_t result = RecordPair(data, index, dataSlot, indexSlot);
  if (result != ISAM_OK)
    return Fail(result);
  if (key == nullptr || (bytes == nullptr && length != 0) || length > 0x7FFFFFFF)
    return Fail(ISAM_BAD_ARGUMENT);
  if (!Writable(*dataSlot))
    return Fail(ISAM_READ_ONLY);
  Database* db = dataSlot->db;
  ChangeScope change(db);
  if (change.Result() != ISAM_OK)
    return Fail(change.Result());

  int64_t old = 0;
  {
    Query lookup(db, kRecordOfKey, {Number(dataSlot->member), Bytes(key, indexSlot->keyLength)});
    // A look-up that cannot be prepared fails the write; one that fails
    // while it reads is a failed read.
    if (!lookup.Prepared())
      return Fail(FromSqlite(lookup.Step(), true));
    int rc = lookup.Step();
    if (rc == SQLITE_ROW)
      old = lookup.NumberAt(0);
    else if (rc != SQLITE_DONE)
      return Fail(lookup.Result(rc));
  }
  if (old != 0) {
    if (LockedElsewhere(db, static_cast<DWORD>(old), data))
      return Fail(ISAM_LOCKED);
    result = DeleteRecordRow(db, old);
    if (result != ISAM_OK)
      return Fail(result);
  }
  result = Run(db, kRecordInsert,
               {Number(dataSlot->member), Bytes(key, indexSlot->keyLength), Bytes(bytes, length)},
               ISAM_KEY_EXISTS);
  if (result != ISAM_OK)
    return Fail(result);
  int64_t fresh = sqlite3_last_insert_rowid(db->handle);
  if (fresh <= 0 || fresh > 0xFFFFFFFF)
    return Fail(ISAM_STORE_FULL);
  result = change.Commit();
  if (result != ISAM_OK)
    return Fail(result);
  if (old != 0)
    db->locks.erase(static_cast<DWORD>(old));
  if (position != nullptr)
    *position = static_cast<DWORD>(fresh);
  return ISAM_OK;
}

int32_t IsamDeleteRecord(int32_t data, int32_t index, const BYTE* key, DWORD position) {
  g_writeGeneration.fetch_add(1, std::memory_order_relaxed);
  Slot *dataSlot = nullptr, *indexSlot = nullptr;
  int32_t result = RecordPair(data, index, dataSlot, indexSlot);
  if (result != ISAM_OK)
    return Fail(result);
  if (key == nullptr)
    return Fail(ISAM_BAD_ARGUMENT);
  if (!Writable(*dataSlot))
    return Fail(ISAM_READ_ONLY);
  Database* db = dataSlot->db;
  if (LockedElsewhere(db, position, data))
    return Fail(ISAM_LOCKED);
  ChangeScope change(db);
  if (change.Result() != ISAM_OK)
    return Fail(change.Result());
  bool sameKey = false;
  {
    Query query(db, kRecordKeyAt, {Number(position), Number(dataSlot->member)});
    result = query.Row(ISAM_NO_RECORD);
    if (result == ISAM_OK)
      sameKey = query.LengthAt(0) == static_cast<int>(indexSlot->keyLength) &&
                std::memcmp(query.BytesAt(0), key, indexSlot->keyLength) == 0;
  }
  if (result != ISAM_OK)
    return Fail(result);
  if (!sameKey)
    return Fail(ISAM_NO_KEY);
  result = DeleteRecordRow(db, position);
  if (result != ISAM_OK)
    return Fail(result);
  result = change.Commit();
  if (result != ISAM_OK)
    return Fail(result);
  db->locks.erase(position);
  return ISAM_OK;
}

int32_t IsamLock(int32_t data, IsamLockMode mode, DWORD position) {
  Slot* slot = SlotOf(data, SlotKind::Data);
  if (slot == nullptr)
    return Fail(ISAM_NOT_OPEN);
  Database* db = slot->db;
  switch (mode) {
    case ISAM_LOCK: {
      DWORD length = 0;
      int32_t result = IsamRecordLength(data, position, &length);
      if (result != ISAM_OK)
        return result;
      auto it = db->locks.find(position);
      if (it != db->locks.end())
        return it->second == data ? ISAM_OK : Fail(ISAM_LOCKED);
      db->locks.emplace(position, data);
      return ISAM_OK;
    }
    case ISAM_UNLOCK: {
      auto it = db->locks.find(position);
      if (it == db->locks.end() || it->second != data)
        return Fail(ISAM_NOT_LOCKED);
      db->locks.erase(it);
      return ISAM_OK;
    }
    case ISAM_UNLOCK_ALL:
      for (auto it = db->locks.begin(); it != db->locks.end();)
        it = it->second == data ? db->locks.erase(it) : std::next(it);
      return ISAM_OK;
  }
  return Fail(ISAM_BAD_ARGUMENT);
}
