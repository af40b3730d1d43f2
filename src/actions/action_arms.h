#pragma once
// The families of action codes the executor dispatches to, one entry each.
struct ArmCall;

void RunCallActions(ArmCall& call);        // dll, sendmsg, notify, vbscript, regexp, parse, ufunction
void RunNetworkActions(ArmCall& call);     // netmsg, ftp_up, ftp_del
void RunFileActions(ArmCall& call);        // writefile .. listfiles
void RunRecordSetActions(ArmCall& call);   // op_on_recs, var_input_rset .. var_query
void RunAttachmentActions(ArmCall& call);  // links, attach ..
void RunVariableActions(ArmCall& call);    // var_date .. var_list
// The date, list, record and long-text prompts of the variable actions.
void RunVariablePromptActions(ArmCall& call);
void RunMessageActions(ArmCall& call);  // show, sound, exit, execute, backup, opendb, editor
void RunRecordActions(ArmCall& call);   // addrec, rec_right, moverec, showrec, close, clonerec, delrec
// The record window's actions: showrec, close.
void RunRecordWindowActions(ArmCall& call);
void RunFolderActions(ArmCall& call);       // find, selrec .. sort
void RunPrintExportActions(ArmCall& call);  // print, summary
void RunReportActions(ArmCall& call);       // editbar .. reporte, design, help
void RunNavigationActions(ArmCall& call);   // firstrec .. navrec, root_layout .. nameroot
void RunSpecialActions(ArmCall& call);      // special
void RunFormPartActions(ArmCall& call);     // tabnext .. historyb
void RunFieldActions(ArmCall& call);        // dial, textformula, formula .. refresh
// The field actions that work on a field's control or stored file.
void RunFieldControlActions(ArmCall& call);
void RunMultiRecordActions(ArmCall& call);  // mmrcell, make_mmr, var_mmr
