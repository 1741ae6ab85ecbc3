#include "commands/modules/modules.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/jobio.h"
#include "app/prompts.h"
#include "core/text.h"
#include "platform/printer.h"
#include "platform/signals.h"
#include "ui/dialogs.h"

extern char** environ;

namespace platrix {
namespace {

constexpr const char* kShellBanner = "Type EXIT to return to PLATRIX\n";
constexpr const char* kDefaultShell = "/bin/sh";

// Starts a program directly (no shell, no search of PATH) with the terminal given to it and
// waits until it ends. Headless it reads nothing and writes to standard error. False when it
// could not be started.
bool RunOnTerminal(Console& con, const std::string& path, const std::vector<std::string>& args,
                   bool clear, const char* banner, char* const* envp) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (con.Headless()) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The program starts with the signals as a new one has them: those ignored here (interrupts,
  // and the write signals of IgnoreWriteSignals) would stay ignored in it.
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  bool started = false;
  {
    // Keyboard interrupts belong to the program on the terminal while it runs; here they would
    // end PLATRIX under it.
    const SignalsIgnored quiet{SIGINT, SIGQUIT};
    con.Suspend(clear);
    if (banner) {
      std::FILE* out = con.Headless() ? stderr : stdout;
      std::fputs(banner, out);
    }
    std::fflush(nullptr);
    pid_t pid = 0;
    started = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp) == 0;
    if (started) con.WaitChild(pid);
    con.Resume();
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// The user's shell when it is named by a full path to a program, else the system's.
std::string UserShell(const Console& con) {
  const char* shell = std::getenv("SHELL");
  if (shell != nullptr && shell[0] == '/' && con.IsExecutable(shell)) return shell;
  return kDefaultShell;
}

}  // namespace

std::vector<std::string> CompanionDirectories(const std::string& executable) {
  if (executable.empty()) return {};
  const std::filesystem::path dir = std::filesystem::path(executable).parent_path();
  return {dir.string(), (dir / ".." / "libexec" / "platrix").lexically_normal().string()};
}

std::string RunningExecutable() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::string CompanionPath(const Console& con, const std::string& module,
                          const std::vector<std::string>& installDirs) {
  const std::string names[] = {module, module + ".exe"};
  for (const std::string& name : names)
    if (con.IsExecutable(name)) return name;
  for (const std::string& dir : installDirs)
    for (const std::string& name : names) {
      const std::string path = (std::filesystem::path(dir) / name).string();
      if (con.IsExecutable(path)) return path;
    }
  return std::string();
}

std::vector<std::string> CompanionEnvironment(const char* const* env, const std::string& printer) {
  const std::string name = std::string(Printer::kVariable) + "=";
  std::vector<std::string> out;
  for (const char* const* e = env; e && *e; ++e)
    if (std::string_view(*e).compare(0, name.size(), name) != 0) out.emplace_back(*e);
  out.push_back(name + printer);
  return out;
}

std::vector<std::string> ModuleArguments(const Switches& switches) {
  std::string word = "/l";
  if (switches.Ega)
    word += "/e";
  else if (switches.Vga)
    word += "/v";
  return {word};
}

void RunModule(App& app, const std::string& module) {
  Console& con = app.con;
  const std::string path = CompanionPath(con, module, app.companionDirs);
  if (path.empty()) return;
  // The companion reads the points from the disk; without them written it would work on an
  // old file, and on the way back the store would be replaced by it.
  if (app.store.HighPt > 0 && !SaveJob(app)) return;
  std::string& curFile = app.store.CurFile;
  if (!curFile.empty()) curFile = curFile.substr(0, curFile.find('.')) + ".QPF";
  const std::string transfer = con.Files().ToHost(kTransferFile);
  if (!ReplaceFiles({{transfer, TransferFileBytes(app.settings.QPFPath, curFile)}})) {
    ShowError(app.ui, " TRANSFER FILE NOT WRITTEN ");
    return;
  }

  ClearRow(app, 21);
  con.Locate(20, 1);
  const bool mouseShown = con.MouseShown();
  con.MouseHide();
  std::vector<std::string> args = {path};
  for (const std::string& word : ModuleArguments(app.switches)) args.push_back(word);
  // The companion's report goes where this program's goes.
  std::vector<std::string> env = CompanionEnvironment(environ, con.PrinterPort().Destination());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (!RunOnTerminal(con, path, args, false, nullptr, envp.data())) {
    con.DeleteFile(kTransferFile);
    if (mouseShown) con.MouseShow();
    ShowError(app.ui, " " + Upper(module) + " COULD NOT BE STARTED ");
    return;
  }
  ReEnter(app);
}

void RunBalance(App& app) {
  RunModule(app, "bal");
}

void RunContour(App& app) {
  RunModule(app, "cont");
}

void RunPlot(App& app) {
  RunModule(app, "plot");
}

void DosShell(App& app) {
  Console& con = app.con;
  const RectBuffer screen = con.SaveRect(1, 1, kRows, kCols);
  const bool mouseShown = con.MouseShown();
  con.MouseHide();
  const std::string shell = UserShell(con);
  const bool ran = RunOnTerminal(con, shell, {shell}, true, kShellBanner, environ);
  con.RestoreRect(1, 1, kRows, kCols, screen);
  if (mouseShown) con.MouseShow();
  if (!ran) ShowError(app.ui, " SHELL COULD NOT BE STARTED ");
}

void ReEnter(App& app) {
  Store& store = app.store;
  store.Reset();
  for (int layer = 1; layer <= kUserLayers; ++layer)
    store.SetLayerName(layer, DefaultLayerName[static_cast<size_t>(layer)]);
  for (int slot = 1; slot <= kLayerSlots; ++slot)
    store.LayerLinetype[static_cast<size_t>(slot)] = 1;
  app.cogo = CogoState{};
  app.plotView = PlotView{};
  app.loop = LoopState{};
  app.exchange = ExchangeState{};
  app.PathDrive.clear();
  app.switches.Reload = true;
  app.con.ClearScreen(0);
  if (app.startUp) app.startUp();
}

}  // namespace platrix
