#pragma once
// The web actions of scripts: "http_request" sends a request whose answer is the result;
// "get_web" fetches a page as the result and "import_web" imports it through the parse
// template that fits it.
struct ArmCall;

void RunWebActions(ArmCall& call);
