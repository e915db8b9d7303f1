// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The data files: the record file (store/record_file.h), the whole-file
// writer (store/whole_file_writer.h), the layouts and the open operations
// (store/record_layouts.h), and the disk steps' test hooks
// (store/disk_steps.h). The only code that touches the files on disk.
#pragma once

#include "store/disk_steps.h"
#include "store/record_file.h"
#include "store/record_layouts.h"
#include "store/whole_file_writer.h"
