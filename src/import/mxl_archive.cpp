// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/mxl_archive.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <memory>

namespace zd::import {
namespace {

// Takes the score out of a zip archive held in memory. UnpackMxl asks the container for the
// score's path, falls back to searching the archive's names, and then reads the file at that path.
// ReadMember does both reads under a size limit, and RootFile gets the path out of the container's
// XML. The closers release the libzip handles on every return, a member before its archive. Only
// the last step sets ok, so a result without it carries an error.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Reads one member, refusing it when it unpacks to more than `largest`.
bool ReadMember(zip_t* archive, const std::string& name, std::size_t largest, std::string& out,
                std::string* error) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive, name.c_str(), 0, &stat) != 0) {
    *error = name + " fehlt im .mxl-Archiv";
    return false;
  }
  // libzip sets the flag when it knows the size. A size that is known and too large is refused
  // here, before anything is unpacked.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > largest) {
    *error = "die Partitur im .mxl-Archiv ist zu groß (" + std::to_string(stat.size >> 20) + " MB)";
    return false;
  }
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen(archive, name.c_str(), 0));
  if (!file) {
    *error = name + " im .mxl-Archiv nicht lesbar";
    return false;
  }
  // On a failure further down, out keeps what was read so far, up to one buffer beyond the limit,
  // so callers go by the return value.
  out.clear();
  char buffer[65536];
  while (true) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      *error = name + " im .mxl-Archiv beschädigt";
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // The size in the archive's directory may lie: what is unpacked counts.
    if (out.size() > largest) {
      *error = "die Partitur im .mxl-Archiv ist zu groß";
      return false;
    }
  }
  return true;
}

// The score's path from META-INF/container.xml: the first rootfile.
std::string RootFile(const std::string& container) {
  if (container.find("<!ENTITY") != std::string::npos) return "";
  // The cast to int holds because UnpackMxl reads the container with a limit of 1 MB.
  xmlDoc* doc = xmlReadMemory(container.data(), static_cast<int>(container.size()), "container.xml",
                              nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return "";
  std::string path;
  // Each turn goes down one level: the root yields rootfiles, and rootfiles yields the path, which
  // ends the loop. Where neither element is found, next stays null and the path stays empty.
  for (xmlNode* n = xmlDocGetRootElement(doc); n != nullptr && path.empty();) {
    // container > rootfiles > rootfile
    xmlNode* next = nullptr;
    for (xmlNode* c = n->children; c != nullptr; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (xmlStrcmp(c->name, BAD_CAST "rootfiles") == 0) {
        next = c;
        break;
      }
      if (xmlStrcmp(c->name, BAD_CAST "rootfile") == 0) {
        xmlChar* value = xmlGetProp(c, BAD_CAST "full-path");
        if (value != nullptr) path = reinterpret_cast<const char*>(value);
        xmlFree(value);
        break;
      }
    }
    n = next;
  }
  xmlFreeDoc(doc);
  return path;
}

}  // namespace

Unpacked UnpackMxl(std::string_view bytes, std::size_t largest) {
  Unpacked result;
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must outlive
  // the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  if (source == nullptr) {
    result.error = "kein .mxl-Archiv";
    return result;
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open_from_source(source, ZIP_RDONLY, &zipError));
  if (!archive) {
    // The archive takes over the source only when opening succeeds, so here it must be freed by
    // hand.
    zip_source_free(source);
    result.error = "kein .mxl-Archiv (keine gültige ZIP-Datei)";
    return result;
  }
  std::string container;
  std::string path;
  if (ReadMember(archive.get(), "META-INF/container.xml", 1u << 20, container, &result.error)) {
    path = RootFile(container);
  }
  if (path.empty()) {
    // Without a container that says, the first score file outside META-INF.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count && path.empty(); ++i) {
      const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
      const std::string n = name ? name : "";
      const bool score = n.size() > 4 && (n.substr(n.size() - 4) == ".xml" ||
                                          (n.size() > 9 && n.substr(n.size() - 9) == ".musicxml"));
      if (score && n.rfind("META-INF/", 0) != 0) path = n;
    }
  }
  if (path.empty()) {
    result.error = "das .mxl-Archiv enthält keine Partitur";
    return result;
  }
  // A missing container has left its message here, although the search by name then found a score.
  result.error.clear();
  if (!ReadMember(archive.get(), path, largest, result.document, &result.error)) return result;
  result.ok = true;
  return result;
}

}  // namespace zd::import
