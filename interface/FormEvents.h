#pragma once

#include <QMetaMethod>

class QMetaObject;

// Names of the events that forms, reports, pickers and tools declare as Qt signals (their argument
// lists are in the comment of the interface each belongs to: IFormUI.h, IReportUI.h, IPickerUI.h,
// IToolUI.h). Hosts connect by name because the argument lists differ a little between forms.
namespace FormEvents {
inline constexpr char Message[] = "Message";
inline constexpr char ErrMessage[] = "ErrMessage";
inline constexpr char SystemRebuild[] = "SystemRebuild";
inline constexpr char FormRefreshed[] = "FormRefreshed";
inline constexpr char Property[] = "Property";
inline constexpr char SendMessage[] = "SendMessage";
inline constexpr char FileNew[] = "filenew";
inline constexpr char FileEdit[] = "fileedit";
inline constexpr char Detaile[] = "Detaile";
inline constexpr char UnLoad[] = "UnLoad";
inline constexpr char Command[] = "Command";
inline constexpr char VsMouseDown[] = "VsMouseDown";
inline constexpr char RefreshGetGridStatus[] = "RefreshGetGridStatus";
inline constexpr char EditForm[] = "EditForm";
inline constexpr char DoSelect[] = "DoSelect";
inline constexpr char DoCancel[] = "DoCancel";
}

// The signal of `meta` named `name`, letter case ignored (event names were case-insensitive to
// the original hosts, which speak of "unload" and "sendmessage"); an invalid QMetaMethod when the
// class declares no such signal. Where a class overloads the name, the first declared wins.
QMetaMethod findFormEvent(const QMetaObject* meta, const char* name);
