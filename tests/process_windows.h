// Starting the program on Windows: CreateProcessW with inherited handles for
// standard input, standard output and standard error. Included by run_program.h only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <thread>

inline std::wstring wide_text(std::string const &utf8) {
  return native_path(utf8).wstring();
}

// One argument as the C runtime's command-line parser reads it back:
// quoted when it holds blanks or quotes or is empty, with the backslashes
// before a quote (or before the closing quote) doubled.
inline std::wstring quoted_argument(std::wstring const &argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

inline HANDLE inheritable_file(std::string const &path, DWORD access, DWORD disposition,
                               DWORD flags) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE handle = CreateFileW(wide_text(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                              disposition, flags, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// The read end of a pipe that a thread fills with `bytes`, then closes. A
// reader that stops early makes the thread's write fail, which ends it.
inline HANDLE pipe_holding(std::string const &bytes, std::thread &writer) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return nullptr;
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  writer = std::thread([write_end, &bytes] {
    for (std::size_t done = 0; done < bytes.size();) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 16));
      DWORD written = 0;
      if (!WriteFile(write_end, bytes.data() + done, chunk, &written, nullptr)) break;
      done += written;
    }
    CloseHandle(write_end);
  });
  return read_end;
}

inline HANDLE open_standard_input(standard_input const &input, std::thread &writer) {
  switch (input.from) {
  case standard_input::kind::none:
    return nullptr;
  case standard_input::kind::file:
    return inheritable_file(input.text, GENERIC_READ, OPEN_EXISTING, 0);
  case standard_input::kind::pipe:
    return pipe_holding(input.text, writer);
  case standard_input::kind::write_only:
    return inheritable_file(input.text, GENERIC_WRITE, OPEN_ALWAYS, 0);
  case standard_input::kind::directory:
    return inheritable_file(input.text, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  case standard_input::kind::failing_socket:
    return nullptr; // not staged here: the tests that need it skip on Windows
  }
  return nullptr;
}

inline process_result run_program(std::vector<std::string> const &args, standard_input const &input,
                                  std::string const &dir) {
  std::wstring command_line;
  for (auto const &a : args)
    command_line += (command_line.empty() ? L"" : L" ") + quoted_argument(wide_text(a));
  std::thread writer;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = open_standard_input(input, writer);
  startup.hStdOutput = inheritable_file(dir + "stdout", GENERIC_WRITE, CREATE_ALWAYS, 0);
  startup.hStdError = inheritable_file(dir + "stderr", GENERIC_WRITE, CREATE_ALWAYS, 0);
  PROCESS_INFORMATION process = {};
  process_result result = {false, -1, "", ""};
  // Under Wine on a loaded machine a start has been seen to fail once in a
  // few thousand; a program that cannot start fails every attempt.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt)
    started = CreateProcessW(wide_text(args[0]).c_str(), &command_line[0], nullptr, nullptr, TRUE,
                             0, nullptr, nullptr, &startup, &process);
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exited = true;
    result.status = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  } else {
    result.standard_error = "CreateProcessW failed: error " + std::to_string(GetLastError());
  }
  if (startup.hStdInput != nullptr) CloseHandle(startup.hStdInput);
  if (startup.hStdOutput != nullptr) CloseHandle(startup.hStdOutput);
  if (startup.hStdError != nullptr) CloseHandle(startup.hStdError);
  if (writer.joinable()) writer.join();
  if (result.exited) {
    result.standard_output = read_file(dir + "stdout");
    result.standard_error = read_file(dir + "stderr");
  }
  return result;
}
