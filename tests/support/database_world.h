#pragma once
// Every module state that a whole-database run touches, back to its start: tests and the
// fuzz target of the load begin each database from here.
#include "platform/vb/module_reset.h"
#include "engine/records/record_cache.h"
#include "engine/users/access_levels.h"
#include "engine/model/rule_sets.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_id_maps.h"
#include "engine/model/head_element.h"
#include "engine/records/opened_files.h"
#include "engine/users/password_hash.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"
#include "engine/database/view_state.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"

inline void ResetDatabaseWorld()
{
    ResetAllModuleState();
}
