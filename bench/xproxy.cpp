// SPDX-License-Identifier: MIT
#include "xproxy.h"

#include "common.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

// The longest the server's data waits in lock-step for a client that does
// not sleep: it is busy, and what it gets then is no round trip.
constexpr double kLockStepCapMs = 5000;
// How long all the client's threads must sleep, having run not at all, to
// count as waiting: a thread between two system calls is not asleep.
constexpr double kQuietMs = 1.0;

constexpr uint8_t kQueryExtension = 98;
constexpr uint8_t kGenericEvent = 35;

struct Chunk
{
    double ready;
    std::string bytes;
    bool answer; // holds a reply, an error or the setup
    std::string answered; // what the replies answer, for the trace
};

// One client's link to the server, with a queue of held-back data for each direction. Client bytes
// are queued just as they were read and parsed on the side, for counting; server bytes are queued
// as whole packets, because a reply may be changed on the way.
struct Connection
{
    int client = -1;
    int server = -1;
    int generation = 0; // of the watch it was opened under
    bool big = false; // the client's byte order
    bool clientSetup = true; // its setup request still to come
    bool serverSetup = true;
    std::string fromClient, fromServer; // what is not parsed yet
    // X numbers requests implicitly from 1, the setup not included; 16 bits wrap round just as the
    // number in the server's replies does.
    uint16_t sequence = 0;
    uint16_t traced = 0;
    std::set<uint16_t> shmQueries;
    uint8_t opcodes[65536] = {}; // of each request, by sequence
    std::deque<Chunk> toServer, toClient;

    // The caller makes sure that two bytes are there. The client's order holds for the server's
    // packets too, as the server answers in the order the setup asked for.
    uint16_t get16(const std::string& b, size_t at) const
    {
        const auto* p = reinterpret_cast<const uint8_t*>(b.data() + at);
        return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    uint32_t get32(const std::string& b, size_t at) const
    {
        const auto* p = reinterpret_cast<const uint8_t*>(b.data() + at);
        return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    // Counts the client's requests, noting which ask for MIT-SHM.
    void parseClient()
    {
        size_t at = 0;
        for (;;) {
            const size_t left = fromClient.size() - at;
            if (clientSetup) {
                if (left < 12)
                    break;
                big = fromClient[at] == 'B';
                const size_t n = get16(fromClient, at + 6);
                const size_t d = get16(fromClient, at + 8);
                // Both authorisation strings are padded to four bytes: a name of 18 and data of 16
                // give 12 + 20 + 16 = 48.
                const size_t size = 12 + (n + 3) / 4 * 4 + (d + 3) / 4 * 4;
                if (left < size)
                    break;
                clientSetup = false;
                at += size;
                continue;
            }
            if (left < 4)
                break;
            size_t size = size_t(get16(fromClient, at + 2)) * 4;
            // Lengths count four-byte units. Zero marks a BIG-REQUESTS header, whose real length
            // is in the next 32-bit word.
            if (size == 0) {
                if (left < 8)
                    break;
                size = size_t(get32(fromClient, at + 4)) * 4;
            }
            if (size < 4 || left < size)
                break;
            ++sequence;
            opcodes[sequence] = uint8_t(fromClient[at]);
            if (uint8_t(fromClient[at]) == kQueryExtension && size >= 8) {
                const size_t n = get16(fromClient, at + 4);
                if (8 + n <= size && fromClient.compare(at + 8, n, "MIT-SHM") == 0 && n == 7)
                    shmQueries.insert(sequence);
            }
            at += size;
        }
        fromClient.erase(0, at);
    }

    // Complete packets of the server's, MIT-SHM answered as absent; whether
    // one of them answers the client.
    std::string parseServer(bool& answer, std::string& answered)
    {
        std::string out;
        size_t at = 0;
        for (;;) {
            const size_t left = fromServer.size() - at;
            size_t size = 32;
            if (serverSetup) {
                if (left < 8)
                    break;
                size = 8 + size_t(get16(fromServer, at + 6)) * 4;
            } else {
                if (left < 32)
                    break;
                const uint8_t type = uint8_t(fromServer[at]) & 0x7f;
                // Errors and core events are 32 bytes long; replies and generic events may add
                // more, in four-byte units: a length field of 2 makes 40.
                if (type == 1 || type == kGenericEvent)
                    size = 32 + size_t(get32(fromServer, at + 4)) * 4;
            }
            if (left < size)
                break;
            std::string packet = fromServer.substr(at, size);
            if (serverSetup) {
                serverSetup = false;
                answer = true;
            } else if (packet[0] == 0 || packet[0] == 1) {
                answer = true;
                const uint16_t seq = get16(packet, 2);
                answered += (packet[0] ? " " : " error:") + std::to_string(opcodes[seq]) + "#" + std::to_string(seq);
                // Clearing these four bytes leaves the length and sequence number as they were, so
                // the client gets an ordinary reply that says the extension is absent, and sends
                // its images over the connection.
                if (packet[0] == 1 && shmQueries.erase(seq))
                    std::fill(packet.begin() + 8, packet.begin() + 12, '\0'); // present, opcode, event, error
            }
            out += packet;
            at += size;
        }
        fromServer.erase(0, at);
        return out;
    }
};

bool sendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Whether every thread of the process sleeps, and the time they have run.
bool asleep(pid_t pid, uint64_t& runNs)
{
    // The sum is of use to the caller when the result is true; an early end leaves it partial. A
    // pid of 0, as watch(0) sets, counts as not asleep.
    runNs = 0;
    if (pid <= 0)
        return false;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return false;
    bool sleeping = true;
    int threads = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        ++threads;
        const std::string task = tasks + "/" + e->d_name;
        std::ifstream stat(task + "/stat");
        std::string line;
        std::getline(stat, line);
        // The thread's name stands in parentheses and may hold some itself, so the last ") " is
        // sought: in "7 (a) b) S 1" the state is the S after it. A thread that has ended gives an
        // empty line and counts as awake.
        const size_t close = line.rfind(") ");
        if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'S') {
            sleeping = false;
            break;
        }
        // The first number is the time spent on a CPU, in nanoseconds. The sum reveals a thread
        // that woke and slept again between two looks.
        std::ifstream sched(task + "/schedstat");
        uint64_t ns = 0;
        sched >> ns;
        runNs += ns;
    }
    closedir(dir);
    return sleeping && threads > 0;
}

} // namespace

void XProxy::start(const std::string& serverDisplay)
{
    m_serverPath = "/tmp/.X11-unix/X" + serverDisplay.substr(serverDisplay.find(':') + 1);
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        die("socket failed");
    // Display n listens on TCP port 6000 + n, so the search covers ports 6020 to 6399. A failed
    // bind leaves the socket unbound, and it is tried again with the next number.
    for (int n = 20; n < 400 && m_display.empty(); ++n) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(6000 + n));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            m_display = "127.0.0.1:" + std::to_string(n);
    }
    if (m_display.empty() || listen(m_listen, 8) != 0)
        die("no free display port on 127.0.0.1");
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        die("pipe failed");
    // Last, because run uses the listening socket and the pipe from its first pass.
    m_thread = std::thread([this] { run(); });
}

void XProxy::stop()
{
    if (!m_thread.joinable())
        return;
    // The flag is set before the byte is written: the byte ends a poll that may have no timeout,
    // and the loop then finds the flag. The descriptors are closed after the join, as the thread
    // polls them until then.
    m_stop = true;
    const char b = 0;
    writeAll(m_wake[1], &b, 1);
    m_thread.join();
    close(m_listen);
    close(m_wake[0]);
    close(m_wake[1]);
}

void XProxy::watch(pid_t pid)
{
    m_pid = pid;
    // Connections opened under an earlier watch no longer match, so what a former client still
    // sends is not counted for the new one.
    ++m_generation;
    m_roundTrips = 0;
    if (m_trace)
        std::fprintf(stderr, "watching %d\n", int(pid));
}

// A pass looks whether the client sleeps, sends what is due, polls until the next deadline, then
// accepts and reads. A round trip spans several passes: replies go to a sleeping client and
// judging is set; if the client then sends something, the trip is counted; if it falls quiet
// first, judging is dropped uncounted.
void XProxy::run()
{
    std::vector<std::unique_ptr<Connection>> connections;
    double quietSince = -1;
    uint64_t lastRun = 0;
    // Replies reached the client while it slept: whether it was waiting
    // for them shows in what it does next, sending before it sleeps again.
    bool judging = false;
    int judgingGeneration = 0;
    std::string judged;
    char buffer[65536];
    while (!m_stop) {
        const double now = nowMs();
        const bool lockStep = m_lockStep;
        bool holding = false;
        for (const auto& c : connections)
            holding = holding || !c->toClient.empty();
        bool quiet = false;
        if (holding || judging) {
            uint64_t run = 0;
            // Asleep at 10.0 with the same run time at 11.0 makes it quiet, kQuietMs being 1; a
            // changed run time at 10.6 starts the spell again from there.
            if (!asleep(m_pid, run))
                quietSince = -1;
            else if (quietSince < 0 || run != lastRun)
                quietSince = now, lastRun = run;
            quiet = quietSince >= 0 && now - quietSince >= kQuietMs;
        } else {
            quietSince = -1;
        }
        // Asleep again without a word: it was waiting for something else.
        if (judging && (quiet || judgingGeneration != m_generation))
            judging = false;

        double nextDue = 1e300;
        for (auto& c : connections) {
            // Looking at the front alone keeps the bytes in order, even if the delay is lowered
            // while some are queued. When a send fails, the other socket is shut down, so that the
            // read below meets its end and the connection is removed there.
            while (!c->toServer.empty() && c->toServer.front().ready <= now) {
                if (!sendAll(c->server, c->toServer.front().bytes))
                    shutdown(c->client, SHUT_RDWR);
                c->toServer.pop_front();
            }
            // What is due; in lock-step only once the client sleeps, and
            // then up to its last reply, so that what it does next tells.
            size_t due = 0;
            size_t lastAnswer = 0;
            bool capped = false;
            for (const Chunk& chunk : c->toClient) {
                if (chunk.ready > now)
                    break;
                if (lockStep && !quiet && !judging) {
                    if (now - chunk.ready < kLockStepCapMs)
                        break;
                    capped = true;
                }
                ++due;
                if (chunk.answer)
                    lastAnswer = due;
            }
            // While judging, everything is held, even past the cap. Otherwise a quiet client gets
            // the chunks up to the last one with an answer: of event, reply, event, all due, the
            // first two go. With no answer among them, or past the cap, due stays as counted.
            if (lockStep && (judging || (!quiet && !capped)))
                due = 0;
            else if (lockStep && lastAnswer && !capped)
                due = lastAnswer;
            std::string out;
            std::string answered;
            bool answer = false;
            for (size_t i = 0; i < due; ++i) {
                Chunk& chunk = c->toClient.front();
                out += chunk.bytes;
                answer = answer || chunk.answer;
                answered += chunk.answered;
                c->toClient.pop_front();
            }
            if (!out.empty()) {
                uint64_t run = 0;
                // Decided before sending, since the data itself wakes the client. Replies let
                // through by the cap, or on a connection from an earlier watch, start no judging.
                // Outside lock-step one look at the threads decides.
                if (answer && !capped && c->generation == m_generation && (lockStep ? quiet : asleep(m_pid, run))) {
                    judging = true;
                    judgingGeneration = c->generation;
                    judged = answered;
                }
                if (!sendAll(c->client, out))
                    shutdown(c->server, SHUT_RDWR);
                // What was sent may wake the client. Quiet must be shown anew, or the old spell
                // would end judging on the next pass before the client could react.
                quietSince = -1;
            }
            if (!c->toServer.empty())
                nextDue = std::min(nextDue, c->toServer.front().ready);
            // A chunk that is due but held in lock-step is looked at again soon, as the client's
            // falling asleep wakes no poll.
            if (!c->toClient.empty())
                nextDue = std::min(
                    nextDue, lockStep ? std::max(now, c->toClient.front().ready) + 0.25 : c->toClient.front().ready);
        }
        if (judging)
            nextDue = std::min(nextDue, now + 0.25);

        std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const auto& c : connections) {
            fds.push_back({c->client, POLLIN, 0});
            fds.push_back({c->server, POLLIN, 0});
        }
        const double wait = nextDue - nowMs();
        // Rounded up, so that poll does not return before the deadline: 5.3 ms becomes 6. With
        // nothing queued or judged it waits without limit; a deadline already past gives 0.
        const int timeout = nextDue > 1e299 ? -1 : std::max(0, int(wait + 0.999));
        // Sub-millisecond waits in lock-step: ppoll would be finer, a busy
        // loop for a quarter millisecond is fine here.
        if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR)
            die("proxy: poll failed");
        if (fds[1].revents & POLLIN) {
            const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, m_serverPath.c_str(), sizeof address.sun_path - 1);
            if (client >= 0 && server >= 0
                && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const int one = 1;
                // Small writes could otherwise be held back by Nagle's algorithm and add a wait of
                // their own to the delay.
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto c = std::make_unique<Connection>();
                c->client = client;
                c->server = server;
                c->generation = m_generation;
                connections.push_back(std::move(c));
            } else {
                if (client >= 0)
                    close(client);
                if (server >= 0)
                    close(server);
            }
        }
        const double received = nowMs();
        const double delay = m_delayMs;
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = *connections[i];
            const short clientEvents = fds[2 + 2 * i].revents;
            const short serverEvents = fds[3 + 2 * i].revents;
            bool gone = false;
            if (clientEvents) {
                const ssize_t n = read(c.client, buffer, sizeof buffer);
                if (n > 0) {
                    c.fromClient.append(buffer, size_t(n));
                    c.parseClient();
                    c.toServer.push_back({received + delay, std::string(buffer, size_t(n)), false, {}});
                    // However many requests this read brings, they make one round trip, for
                    // judging is cleared at the first. It may come on another connection of the
                    // same watch than the replies went to.
                    if (judging && c.generation == judgingGeneration && judgingGeneration == m_generation) {
                        judging = false;
                        ++m_roundTrips;
                        if (m_trace) {
                            std::string sent;
                            // The 16-bit counter wraps: from traced 65534 to sequence 1 the loop
                            // lists 65535, 0 and 1.
                            for (uint16_t q = uint16_t(c.traced + 1); q != uint16_t(c.sequence + 1); ++q)
                                sent += " " + std::to_string(c.opcodes[q]);
                            c.traced = c.sequence;
                            std::fprintf(stderr, "round trip %d: replies to request%s; then sent:%s\n",
                                         int(m_roundTrips), judged.c_str(), sent.c_str());
                        }
                    }
                } else if (n == 0 || errno != EINTR) {
                    gone = true;
                }
            }
            if (serverEvents) {
                const ssize_t n = read(c.server, buffer, sizeof buffer);
                if (n > 0) {
                    c.fromServer.append(buffer, size_t(n));
                    bool answer = false;
                    std::string answered;
                    // A packet cut off by the read stays in fromServer, and its delay runs from
                    // the read that completes it.
                    std::string packets = c.parseServer(answer, answered);
                    if (!packets.empty())
                        c.toClient.push_back({received + delay, std::move(packets), answer, answered});
                } else if (n == 0 || errno != EINTR) {
                    gone = true;
                }
            }
            if (gone) {
                close(c.client);
                close(c.server);
                c.client = c.server = -1;
            }
        }
        std::erase_if(connections, [](const auto& c) { return c->client < 0; });
    }
    // Connection has no destructor that closes its sockets, so those still open at the stop are
    // closed here.
    for (const auto& c : connections) {
        close(c->client);
        close(c->server);
    }
}
