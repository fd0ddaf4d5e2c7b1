atrium_uses(browser_tests cpp-httplib openssl)
