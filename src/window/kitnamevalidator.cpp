/*
 * Accepts a kit name only when kitNameProblem finds nothing, otherwise emits that problem through
 * refused and rejects the input.
 */
#include "window/kitnamevalidator.h"

#include "model/kitrecord.h"

QValidator::State KitNameValidator::validate(QString &input, int &) const
{
    const QString problem = kitNameProblem(input);
    if (problem.isEmpty())
        return Acceptable;
    emit refused(problem);
    return Invalid;
}
