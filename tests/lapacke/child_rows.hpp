// Runs the rows of a table in forked children, so that a row that crashes
// is named and the rows after it still run. A child discards its standard
// output, writes "start <i>" before row i and "end" after the last, and may
// write lines of its own, which reach the parent's `line`; when a child
// ends badly, "LAPACKE_<name of the row> <how it ended>" joins `failures`
// and a new child starts at the next row. A child that exits with
// kStartAfresh has left its row on purpose (its state is not to be trusted
// further): the next row starts in a new child, and nothing is a failure.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace rvt {

constexpr int kStartAfresh = 4;

// row(i, fd) runs row i in the child, writing its lines to fd; setup() runs
// once in each child first.
template <class Name, class Row, class Line, class Setup>
void run_rows_in_children(size_t count, Name name, Row row, Line line, Setup setup,
                          std::vector<std::string>& failures) {
  for (size_t first = 0; first < count;) {
    int fds[2];
    if (pipe(fds) != 0) {
      failures.push_back("LAPACKE_" + name(first) + " no pipe");
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, 1), dup2(quiet, 2);
      setup();
      for (size_t i = first; i < count; ++i) {
        const std::string start = "start " + std::to_string(i) + "\n";
        if (write(fds[1], start.data(), start.size()) < 0) _exit(3);
        row(i, fds[1]);
      }
      _exit(write(fds[1], "end\n", 4) < 0 ? 3 : 0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; pid > 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    size_t current = first;
    bool ended = false;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
      if (l.rfind("start ", 0) == 0) current = std::stoul(l.substr(6));
      else if (l == "end") ended = true;
      else line(l);
    }
    if (pid > 0 && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == kStartAfresh) {
      first = current + 1;
      continue;
    }
    const std::string how = pid <= 0 ? std::string("no child")
                            : WIFSIGNALED(status) ? std::string("ended by signal ") + strsignal(WTERMSIG(status))
                                                  : "ended badly (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    failures.push_back("LAPACKE_" + name(current) + " " + how);
    first = current + 1;
  }
}

}  // namespace rvt
