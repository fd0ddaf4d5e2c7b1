atrium_uses(atrium_server cpp-httplib sqlite3)
