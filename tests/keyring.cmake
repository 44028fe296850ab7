# The vault password: the command and credential encoding (in-memory store),
# the key function (RFC 9106, Debian's argon2 tool), the start-up setup, and the
# Secret Service store against a private gnome-keyring.
set(dir ${CMAKE_CURRENT_LIST_DIR})
rvb_add_test(keyring_test
  SOURCES ${dir}/keyring_password_test.cpp ${dir}/keyring_vault_key_test.cpp
  LIBS rvb_keyring)
