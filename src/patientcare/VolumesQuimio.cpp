/*
 * Turns a drug's dose and dilution factor into the label line and the volume that goes into the
 * total. The volume starts as 0 and stays so when the factor is missing or negative, or the dose
 * cannot be read.
 */
#include "patientcare/VolumesQuimio.h"

#include <QRegularExpression>

namespace VolumesQuimio {

QString Texto(Decimal valor)
{
    return valor.toString().replace(u'.', u',');
}

Linha Calcula(const QString &nome, const QString &posologia, std::optional<double> fator)
{
    Linha l;
    l.volume = QStringLiteral("0");
    if (fator) {
        // The factor counts as printed, with two decimals.
        const Decimal f = Decimal::fromDouble(*fator).rounded(2, Decimal::Rounding::HalfEven);
        if (!(f < Decimal(0))) {
            // For these drugs the factor is itself the volume, and the dose is only printed.
            if (nome.left(7).toUpper() == u"CLORETO") {
                if (Decimal(0) < f) {
                    l.volume = f.toBrString(2);
                    l.soma = f;
                }
            } else {
                QString dose = posologia.toUpper();
                // Units are removed and the point becomes a comma before parsing: "50.5 mg" is
                // read as 50,5, and a factor of 0.10 gives 5.05 mL.
                dose.remove(QStringLiteral("MG")).remove(QStringLiteral("UN")).replace(u'.', u',');
                const std::optional<Decimal> d = Decimal::parse(dose.trimmed());
                if (d && Decimal(0) < *d) {
                    // The plain decimal value: the volume a nurse draws, never a rewritten text.
                    const Decimal volume = *d * f;
                    l.volume = Texto(volume);
                    l.soma = volume;
                }
            }
        }
    }
    l.texto = nome.left(30) + QStringLiteral(": ") + posologia + u' ' + l.volume + QStringLiteral("mL");
    return l;
}

} // namespace VolumesQuimio
