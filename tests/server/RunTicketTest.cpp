// Run tickets: a ticket says when it was issued only to a server holding the same secret, and
// a damaged, forged or future one says nothing.
#include <gtest/gtest.h>

#include "server/RunTicket.h"

TEST(RunTicket, OnlyAnUntouchedTicketOfTheSameSecretTellsItsTime) {
    const std::vector<std::uint8_t> secret(32, 7);
    const RunTicket server(secret), sibling(secret), stranger(std::vector<std::uint8_t>(32, 8));
    const std::string ticket = server.Issue(1'000'000);
    EXPECT_EQ(server.IssuedMs(ticket, 2'000'000), 1'000'000);
    EXPECT_EQ(sibling.IssuedMs(ticket, 2'000'000), 1'000'000) << "servers sharing a secret";
    EXPECT_NE(server.Issue(1'000'000), ticket)
        << "two tickets of one millisecond: one would be spent for both";

    std::string earlier = ticket;
    earlier[0] = '0';  // claims an earlier start, to make the run look played on time
    struct Case {
        const char* name;
        std::string ticket;
        const RunTicket& by;
        std::int64_t now;
    };
    const Case cases[] = {
        {"another secret", ticket, stranger, 2'000'000},
        {"a changed time", earlier, server, 2'000'000},
        {"issued in the future", ticket, server, 999'999},
        {"no seal", "1000000", server, 2'000'000},
        {"no nonce", "1000000." + ticket.substr(ticket.rfind('.') + 1), server, 2'000'000},
        {"an empty seal", "1000000.", server, 2'000'000},
        {"not a number", "-1000000." + ticket.substr(ticket.find('.') + 1), server, 2'000'000},
        {"empty", "", server, 2'000'000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.by.IssuedMs(c.ticket, c.now), std::nullopt) << c.name;
    EXPECT_THROW(RunTicket(std::vector<std::uint8_t>(8, 1)), std::runtime_error);
}
