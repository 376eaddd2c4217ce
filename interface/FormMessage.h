#pragma once

// Messages that forms and tools raise through SendMessage(hWnd, msg, wParam, lParam) and that the
// host relays to IMessageUI::PostMessage of every open form. hWnd is the sender's program number,
// wParam the record id as decimal text.
enum FormMessage : int {
    // The document lists accept 513 as they accept 1025.
    FormMessageDocumentCompat = 513,
    // A document was changed; lParam is a DocumentAction. Master-data cards send it for a record
    // they added, with lParam 0.
    FormMessageDocument = 1025,
    FormMessageRecordChanged = 1026,
    FormMessageRecordDeleted = 1027,
    // Sent straight to every window implementing IMessageUI after a theme change (hWnd 0).
    FormMessageThemeChanged = 288,
};

// lParam of FormMessageDocument.
enum DocumentAction : int {
    DocumentActionRefresh = 0,
    DocumentActionNew = 1,
    DocumentActionSaved = 2,
    DocumentActionDeleted = 3,
    // Voided by a tool on a repair order; collection changed on a settlement.
    DocumentActionChangedByTool = 6,
    DocumentActionUnvoided = 7,
    DocumentActionAudited = 14,
    DocumentActionAuditCancelled = 15,
    DocumentActionVehicleReleased = 66,
};
