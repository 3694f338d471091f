#include "TAVRIX/font_database_warmup.h"

#include <QFontDatabase>
#include <QStringList>

namespace tavrix::host {

FontDatabaseWarmup::FontDatabaseWarmup(const QString& family)
    : m_thread([family] {
          QFontDatabase::families();
          QFontDatabase::styles(family);
      })
{
}

FontDatabaseWarmup::~FontDatabaseWarmup()
{
    m_thread.join();
}

}  // namespace tavrix::host
