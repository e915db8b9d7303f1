// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The modules against a print server that answers, but not as one should
// (tests/support/hostile_server.cpp): a redirect ends the request after one
// try, an answer without end is cut off at its size limit with the memory
// kept small, and a job number is a positive whole number or no job.
#include <cups/cups.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "modules/common/cups_connection.h"
#include "modules/module_fixture.h"
#include "modules/score/printing.h"
#include "modules/score/score_screen.h"
#include "platform/cp437.h"

namespace zd::testing {
namespace {

// The fake server, started for one test and stopped with it; libcups is
// pointed at it.
class HostileServer {
 public:
  explicit HostileServer(std::vector<std::string> args) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    args.insert(args.begin(), ZIRIDAVI_HOSTILE_SERVER);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    FILE* out = ::fdopen(fds[0], "r");
    int port = 0;
    EXPECT_EQ(std::fscanf(out, "%d", &port), 1) << "no port from the server";
    std::fclose(out);
    server_ = "127.0.0.1:" + std::to_string(port);
    cupsSetServer(server_.c_str());
  }
  ~HostileServer() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    cupsSetServer(nullptr);
  }
  const std::string& Server() const { return server_; }

 private:
  pid_t pid_ = -1;
  std::string server_;
};

class PrintServerTest : public ModuleScenario {
 protected:
  std::string CountFile() const { return home + "/requests"; }
  int Requests() const {
    std::ifstream in(CountFile());
    int n = 0;
    in >> n;
    return n;
  }
  // A printer list asked for as Druckerparameter asks for it.
  std::string AskForPrinters() {
    printer::CupsConnection cups([] { return true; });
    EXPECT_TRUE(cups.Open());
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ipp_t* answer = cups.Ask(request, "/");
    EXPECT_EQ(answer, nullptr);
    ippDelete(answer);
    return cups.Why();
  }
  int Print(std::string* why) {
    WriteFile("lied.pdf", "%PDF-1.4\n" + std::string(100000, 'x') + "\n%%EOF\n");
    return score::PrintPdf(home + "/lied.pdf", printer::PrinterSettings{"keller"}, "Mein Lied", why,
                           [] { return true; });
  }
};

TEST_F(PrintServerTest, ARedirectEndsTheRequestAfterOneTryWithAMessage) {
  for (const std::string code : {"301", "302", "307"}) {
    {
      HostileServer server({"redirect", code, CountFile()});
      EXPECT_EQ(AskForPrinters(),
                Cp437("Keine IPP-Antwort von " + server.Server() + " (HTTP " + code + ")"))
          << code;
      EXPECT_EQ(Requests(), 1) << code << ": asked again and again";
    }
    {
      // The PDF goes out once, not again and again.
      HostileServer server({"redirect", code, CountFile()});
      std::string why;
      EXPECT_EQ(Print(&why), 0) << code;
      EXPECT_EQ(why, Cp437("Keine IPP-Antwort von " + server.Server() + " (HTTP " + code + ")"));
      EXPECT_EQ(Requests(), 1) << code << ": the PDF was sent again and again";
      EXPECT_TRUE(Exists("lied.pdf"));
    }
  }
}

// The peak of this process's memory in kB, as the kernel counts it.
long PeakKilobytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

long NowKilobytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

TEST_F(PrintServerTest, AnAnswerWithoutEndIsCutOffAtItsSizeLimitAndTheMemoryStaysSmall) {
  HostileServer server({"endless"});
  // In a process of its own, so that its peak of memory is the request's.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const long before = NowKilobytes();
    const std::string why = AskForPrinters();
    const long grown = PeakKilobytes() - before;
    const std::string report = std::to_string(grown) + "\n" + why;
    [[maybe_unused]] const ssize_t n = ::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  std::istringstream in(report);
  long grown = 0;
  in >> grown;
  in.get();
  std::string why;
  std::getline(in, why);
  EXPECT_EQ(why, Cp437("Antwort des Druckservers über 2 MB, abgebrochen"));
  EXPECT_LT(grown, 60 * 1024) << "kB more memory for one answer";
}

TEST_F(PrintServerTest, AJobNumberIsAPositiveWholeNumberOrNoJob) {
  struct Case {
    std::string answer;
    int job;
  };
  const Case cases[] = {
      {"17", 17}, {"2147483647", 2147483647}, {"1", 1},    {"0", 0},
      {"-5", 0},  {"-2147483648", 0},         {"none", 0}, {"text", 0},
  };
  for (const Case& c : cases) {
    HostileServer server({"job", c.answer});
    std::string why;
    EXPECT_EQ(Print(&why), c.job) << c.answer;
    EXPECT_EQ(why, c.job > 0 ? "" : Cp437("Der Druckserver gab keine Auftragsnummer zurück"))
        << c.answer;
    EXPECT_TRUE(Exists("lied.pdf")) << c.answer;
  }
}

// The box after the job: the number as it is, however large.
TEST_F(PrintServerTest, TheJobNumberIsShownAsAWholeNumber) {
  score::ScoreDevices devices;
  devices.engrave = [this](const std::string&, const std::string& pdfPath,
                           const std::function<bool()>&) {
    WriteFile(std::filesystem::path(pdfPath).filename().string(), "%PDF");
    return score::Engraving{true, false, ""};
  };
  devices.print = [](const std::string&, const printer::PrinterSettings&, const std::string&,
                     std::string*, const printer::KeepGoing&) { return 2147483647; };
  CurrentSong("lied", "Mein Lied");
  Song("lied", {{{15}, {" "}, "1/4"}});
  WriteFile("drucker.gat", PrinterRecord{"keller", 1, 1, 2}.Encode());
  std::string box;
  Key(keys::kF4);
  input().Then([&] { box = screen().Dump(); });
  Keys(keys::kEnter, keys::kEsc);
  EXPECT_TRUE(RunScreen([&](ModuleApp& app) { score::ScoreScreen(app, devices); }));
  EXPECT_NE(box.find("lied.pdf an keller, Auftrag 2147483647"), std::string::npos) << box;
}

}  // namespace
}  // namespace zd::testing
