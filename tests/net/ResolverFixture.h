#pragma once

#include "DnsTestServer.h"
#include "TestSupport.h"

#include "net/Resolver.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/VectorTable.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nettest {

// The socket driver with a resolver configuration of the test's own, a hosts file of its own,
// on a clean program-wide state.
class ResolverFixture : public ::testing::Test, protected support::CleanProgramState {
protected:
    void SetUp() override { net::SetHostsFile(hosts_.Path()); }
    void TearDown() override { DropDriver(); }
    // Takes the driver down and forgets it, so the next case of a table installs its own.
    void DropDriver() {
        driver_.reset();
        platform::Vectors().Clear();
        net::ResetTcpDriverState();
    }
    void UseDriver(const std::string& resolvConf) {
        conf_ = std::make_unique<TempFile>(resolvConf);
        driver_ = std::make_unique<net::SocketDriver>(conf_->Path());
        ASSERT_TRUE(driver_->Install());
        ASSERT_TRUE(net::FindTcpDriver());
    }
    static std::string NameServer(const DnsTestServer& s) {
        return "nameserver " + s.AddressText() + "\n";
    }

    CapturedConsole console_;
    TempFile hosts_{"127.0.0.1 localhost\n"
                    "10.9.8.7 dual\n"
                    "fe80::1%lo zoned\n"
                    "2001:db8::7 dual Dual\n"
                    "::1 ip6only\n"
                    "10.9.8.7 dual\n"};
    std::unique_ptr<TempFile> conf_;
    std::unique_ptr<net::SocketDriver> driver_;
};

// A DNS message written field by field, for answers whose records name owners of their own.
class Message {
public:
    // The header and the question of the query, with the flags given.
    Message(const Bytes& query, std::uint16_t flags);
    // A record whose owner is written out ("srv.example"), or a pointer to the question ("").
    Message& Record(const std::string& owner, std::uint16_t type, std::uint16_t rclass,
                    const Bytes& data);
    Message& A(const std::string& owner, const net::IpAddress& a) {
        return Record(owner, 1, 1, Bytes(a.begin(), a.end()));
    }
    Message& Cname(const std::string& owner, const std::string& target) {
        return Record(owner, 5, 1, Labels(target));
    }
    Message& Id(std::uint16_t id);
    Bytes Build() const { return bytes_; }

    static Bytes Labels(const std::string& name);

private:
    Bytes bytes_;
    std::uint16_t count_ = 0;
};

// The ID of a query or response.
inline std::uint16_t IdOf(const Bytes& m) {
    return static_cast<std::uint16_t>(m[0] << 8 | m[1]);
}
// The type of a query's question.
inline std::uint16_t TypeOf(const Bytes& q) {
    return static_cast<std::uint16_t>(q[q.size() - 4] << 8 | q[q.size() - 3]);
}

} // namespace nettest
