/*
 * Checks that status_error_text builds one message from the status class, the code with its reason
 * phrase, and the address, and that reason_phrase is empty for a success code.
 */
#include <gtest/gtest.h>

#include "net/status_text.h"

using namespace brevanty::net;

TEST(StatusText, NamesTheClassTheCodeWithItsPhraseAndTheAddress) {
    EXPECT_EQ(status_error_text(404, "http://127.0.0.1:1/api/chat"),
              "HTTP status client error (404 Not Found) for url (http://127.0.0.1:1/api/chat)");
    EXPECT_EQ(status_error_text(400, "u"), "HTTP status client error (400 Bad Request) for url (u)");
    // Codes with no known phrase fall back to "<unknown status code>", but the 4xx or 5xx range
    // still picks the class.
    EXPECT_EQ(status_error_text(499, "u"), "HTTP status client error (499 <unknown status code>) for url (u)");
    EXPECT_EQ(status_error_text(500, "u"), "HTTP status server error (500 Internal Server Error) for url (u)");
    EXPECT_EQ(status_error_text(511, "u"),
              "HTTP status server error (511 Network Authentication Required) for url (u)");
    EXPECT_EQ(status_error_text(599, "u"), "HTTP status server error (599 <unknown status code>) for url (u)");
    EXPECT_EQ(reason_phrase(200), "");
}
