/*
 * Lets a drop target get back the dragged widget itself, or null once that widget has been
 * destroyed.
 */
#include "ControlMimeData.h"

ControlMimeData::ControlMimeData(QWidget* source)
    : m_source(source)
{
    setData(format(), source ? source->objectName().toUtf8() : QByteArray());
}

QWidget* ControlMimeData::sourceOf(const QMimeData* data)
{
    const auto* control = qobject_cast<const ControlMimeData*>(data);
    return control ? control->source() : nullptr;
}

#include "moc_ControlMimeData.cpp"
