#pragma once

#include <QValidator>

/// Lets the kit name box hold only what the kit record can store, and says why when it refuses
/// what was typed or pasted.
class KitNameValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;

signals:
    /// `reason` is one sentence for the user.
    void refused(const QString &reason) const;
};
