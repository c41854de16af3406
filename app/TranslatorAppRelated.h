// The core's side of the related-software commands (TranslatorAppRelated.cpp).
#pragma once

class CRelatedSoftwareDlg;

// Ends the exchange of a related-software object: when the object holds no
// exchange library yet it binds EndRelated from the library's file (false
// when it cannot); then calls EndRelated and answers true.
bool EndRelatedSession(CRelatedSoftwareDlg* object);
