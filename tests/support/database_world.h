#pragma once
// Every module state that a whole-database run touches, back to its start: tests and the
// fuzz target of the load begin each database from here.
#include "platform/vb/module_reset.h"
#include "engine/record_cache.h"
#include "engine/access_levels.h"
#include "engine/rule_sets.h"
#include "engine/database_close.h"
#include "engine/database_load.h"
#include "engine/database_open.h"
#include "engine/edit_locks.h"
#include "engine/element_id_maps.h"
#include "engine/head_element.h"
#include "engine/opened_files.h"
#include "engine/password_hash.h"
#include "engine/record_store.h"
#include "engine/root_element.h"
#include "engine/serializer.h"
#include "engine/users_login.h"
#include "engine/view_state.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"

inline void ResetDatabaseWorld()
{
    ResetAllModuleState();
}
