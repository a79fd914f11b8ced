/*
 * Gives the preview tests a visible MarkdownPreview of 900 by 700 over the model of ModelFixture,
 * with helpers to store attachments, link to them and look up the resulting widgets. A test
 * typically passes link(store(...)) to show() and then uses find(), count() or texts(). After
 * another kind of change, such as a resize, it calls settleViews() itself.
 */
#pragma once

#include "app/notes/preview/AttachmentView.h"
#include "app/notes/preview/MarkdownPreview.h"
#include "app/widgets/Theme.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixture.h"

#include <QLabel>
#include <QTest>

namespace wrenly {

/// A preview on screen, over an unlocked vault with a note open.
class PreviewFixture : public ModelFixture {
protected:
    static void SetUpTestSuite() { Theme::install(); }

    PreviewFixture() {
        makeNote("A note");
        preview.resize(900, 700);
        preview.show();
    }

    /// Returns when the attachments on screen have loaded.
    void show(const QString& text) {
        preview.setText(text);
        settleViews();
    }

    void settleViews() {
        // One pass may not be enough: what settle() finishes can post events that start further
        // work, such as a new layout.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            settle();
        }
    }

    Uuid store(const std::string& type, std::string_view bytes) {
        return disk->addAttachment(asBytes(bytes), "stored name", type, Uuid::random(), sampleDate).id;
    }

    static QString link(const Uuid& id) { return "[link <b>text](wrenlynotes:attachment/" + toQString(id) + ")\n"; }
    static std::string sample(const std::string& name) { return contentsOf(fixturePath("media/" + name)); }

    static QStringList texts(const QWidget& widget) {
        QStringList found;
        for (const QLabel* label : widget.findChildren<QLabel*>())
            found.append(label->text());
        return found;
    }

    /// Throws if there is none.
    template <typename Widget>
    Widget& find(const QString& accessibleName = {}) {
        // The first match in child order wins, so a test with several widgets of one class passes
        // a name.
        for (Widget* widget : preview.findChildren<Widget*>()) {
            if (accessibleName.isEmpty() || widget->accessibleName() == accessibleName)
                return *widget;
        }
        throw std::runtime_error(std::string("No ") + Widget::staticMetaObject.className());
    }

    template <typename Widget>
    qsizetype count() const {
        return preview.findChildren<Widget*>().size();
    }

    MarkdownPreview preview{model};
};

} // namespace wrenly
