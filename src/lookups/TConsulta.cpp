#include "lookups/TConsulta.h"

#include "core/TDados.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/DescricaoConsulta.h"

#include <QRegularExpression>

namespace {

// The value of a text that the old screens appended to a literal 0 ("0" followed by the
// digits): an empty text is 0, a text that is not a number matches nothing.
QVariant numeroAposZero(const QString &texto)
{
    bool ok = false;
    const qlonglong n = (u'0' + texto.trimmed()).toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The value of a column of a shared query's current row; NULL when it has none.
QVariant valorAtual(Query &q, QAnyStringView campo)
{
    if (!q.active() || q.eof())
        return {};
    Field *f = q.findField(campo);
    return f ? f->value() : QVariant();
}

bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

TConsulta::TConsulta(Transaction &TransFatura, Transaction *TransPatrim, TDados *dados, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), Query2(TransFatura), ConsultaKit(TransFatura),
      m_transFatura(TransFatura), m_transPatrim(TransPatrim), m_dados(dados)
{

    // The patient list lets the user correct a few columns in the grid; the change is written
    // in the main database's transaction, which the dialog does not commit.
    Query2.setModifySql(QStringLiteral("update PACIENTE set A_NOME = :A_NOME, CODIGOPAC = :CODIGOPAC, NASC = :NASC, "
                                       "IDENTIDADE = :IDENTIDADE, CONVENIO = :CONVENIO, TELEFONE = :TELEFONE, "
                                       "VALIDADE = :VALIDADE where CODIGOPAC = :OLD_CODIGOPAC"));
    Query2.setRefreshSql(QStringLiteral("SELECT A_NOME, CODIGOPAC, CONVENIO, TELEFONE, NASC, IDENTIDADE, VALIDADE "
                                        "FROM PACIENTE WHERE CODIGOPAC = :CODIGOPAC"));
    Query2.setKeyFields(QStringLiteral("CODIGOPAC"));
    Field &nome = Query2.addField(QStringLiteral("A_NOME"), FieldType::String, 50);
    nome.setRequired(true);
    nome.setReadOnly(true);
    Field &codigo = Query2.addField(QStringLiteral("CODIGOPAC"));
    codigo.setRequired(true);
    codigo.setReadOnly(true);
    Query2.addField(QStringLiteral("CONVENIO")).setRequired(true);
    Query2.addField(QStringLiteral("NASC")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Query2.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

    ConsultaKit.setSql(QStringLiteral("SELECT Matmed.A_ATIVO\n"
                                      "FROM PACOTE2 Pacote2\n"
                                      "LEFT JOIN MATMED Matmed ON (Pacote2.CODIGO = Matmed.CODIGOMM) \n"
                                      "WHERE Pacote2.PACOTE = :PACOTE"));
}

TConsulta::~TConsulta() = default;

Transaction &TConsulta::transacao(BancoConsulta banco)
{
    if (banco == BancoConsulta::Patrim) {
        if (!m_transPatrim)
            throw DataError(QStringLiteral("O banco de dados de patrimônio não está configurado"));
        return *m_transPatrim;
    }
    return m_transFatura;
}

Dataset *TConsulta::dataset(FonteConsulta fonte)
{
    switch (fonte) {
    case FonteConsulta::Query1: return &Query1;
    case FonteConsulta::Query2: return &Query2;
    case FonteConsulta::Precos:
    case FonteConsulta::TabSus:
        if (!m_dados)
            throw DataError(QStringLiteral("Lista compartilhada indisponível"));
        return fonte == FonteConsulta::Precos ? &m_dados->Precos() : &m_dados->TabSus();
    }
    return &Query1;
}

Dataset *TConsulta::grade()
{
    return dataset(m_tipo ? m_tipo->fonte : FonteConsulta::Query1);
}

const TipoConsulta *TConsulta::tipoDoRotulo() const
{
    if (m_tipo && m_tipo->rotulo == Label3)
        return m_tipo;
    return TiposConsulta::tipo(Label3);
}

QVariant TConsulta::valorParametro(const QString &nome) const
{
    const QString n = nome.toUpper();
    for (auto it = Parametros.cbegin(); it != Parametros.cend(); ++it)
        if (it.key().toUpper() == n)
            return it.value();
    if (n == QLatin1String("BUSCA"))
        return m_valorBusca;
    if (n == QLatin1String("SETOR"))
        return numeroAposZero(Label6);
    if (n == QLatin1String("CODIGOAMB"))
        return CodigoAMB;
    if (n == QLatin1String("CODAMBGRUPO"))
        return CodAMBGrupo;
    if (n == QLatin1String("X_CODIGOAMB"))
        return x_CodigoAMB;
    if (!m_dados)
        return {};
    if (n == QLatin1String("UF"))
        return ValorAtual(m_dados->Paciente(), "UF").toString();
    if (n == QLatin1String("CONVENIO"))
        return numeroAposZero(ValorAtual(m_dados->CPS1(), "CONVENIO").toString());
    if (n == QLatin1String("A_MEDICOS"))
        return valorAtual(m_dados->CPS2(), "A_MEDICOS");
    if (n == QLatin1String("CPS2_CODIGOAMB"))
        return valorAtual(m_dados->CPS2(), "CODIGOAMB").toString();
    return {};
}

void TConsulta::abre(Dataset &ds)
{
    ds.close();
    for (int i = 0; i < ds.params().count(); ++i) {
        Param &p = ds.params().at(i);
        p.setValue(valorParametro(p.name()));
    }
    m_kitsInativos.clear();
    ds.open();
}

void TConsulta::abreCompartilhado(Dataset &ds)
{
    if (ds.active())
        return;
    for (int i = 0; i < ds.params().count(); ++i) {
        Param &p = ds.params().at(i);
        p.setValue(valorParametro(p.name()));
    }
    ds.open();
}

void TConsulta::escreveSoAtivo(const TipoConsulta &tipo, QStringList &linhas) const
{
    if (tipo.linhaSoAtivo < 0)
        return;
    while (linhas.size() <= tipo.linhaSoAtivo)
        linhas << QString();
    linhas[tipo.linhaSoAtivo] = SoAtivo ? tipo.textoSoAtivo : QString();
}

bool TConsulta::ordemAlternativa(const TipoConsulta &tipo, const Dataset &ds) const
{
    return !tipo.ordemAlternativa.isEmpty() && tipo.linhaOrdem >= 0 && tipo.linhaOrdem < ds.selectSql().size()
           && ds.selectSql().at(tipo.linhaOrdem).startsWith(tipo.ordemAlternativa);
}

int TConsulta::Show(const QString &metodo)
{
    const bool modalParts = metodo == QLatin1String("ShowModalParts");
    const MetodoConsulta *m = nullptr;
    for (const MetodoConsulta &c : TiposConsulta::metodos())
        if (c.metodo == metodo && (!modalParts || c.rotulo == Label3)) {
            m = &c;
            break;
        }
    if (modalParts)
        SoAtivoVisivel = false;
    if (m && (m->sempre || Label3 == m->rotulo)) {
        const TipoConsulta *t = TiposConsulta::tipo(m->rotulo, m->variante);
        if (t && !t->parametroExigido.isEmpty() && vazio(valorParametro(t->parametroExigido)))
            if (const TipoConsulta *sem = TiposConsulta::tipo(t->rotulo, t->varianteSemParametro))
                t = sem;
        if (t)
            monta(*t);
        // Opened without a caller of its own, the user list offers only active users at first.
        if (modalParts && t && t->linhaSoAtivo >= 0 && !t->kit) {
            SoAtivoVisivel = true;
            SoAtivo = true;
        }
    }
    return exibeModal ? exibeModal() : 0;
}

void TConsulta::monta(const TipoConsulta &tipo)
{
    emit montando();
    m_tipo = &tipo;
    m_titulo = tipo.titulo;
    m_colunas = tipo.colunas;
    if (tipo.maiusculas)
        m_maiusculas = true;
    switch (tipo.fonte) {
    case FonteConsulta::Query1:
    case FonteConsulta::Query2: {
        Dataset &ds = tipo.fonte == FonteConsulta::Query1 ? Query1 : Query2;
        ds.close();
        Transaction &tr = transacao(tipo.banco);
        if (&ds.transaction() != &tr)
            ds.setTransaction(tr);
        QStringList linhas = tipo.linhas;
        escreveSoAtivo(tipo, linhas);
        ds.selectSql() = linhas;
        m_valorBusca.clear();
        m_linhaBusca.clear();
        m_indice.solta();
        abre(ds);
        break;
    }
    case FonteConsulta::Precos:
    case FonteConsulta::TabSus: {
        abreCompartilhado(*dataset(tipo.fonte));
        break;
    }
    }
    emit montado();
}

void TConsulta::FormActivate()
{
    Incluir = false;
    m_incluirVisivel = m_tipo && m_tipo->fonte == FonteConsulta::Query2 && Label3 == m_tipo->rotulo;
    m_texto = TeclaInicial;
    emit textoBuscaDefinido(TeclaInicial);
    edKit = QStringLiteral("1");
    const TipoConsulta *t = tipoDoRotulo();
    m_kitVisivel = t && t->kit;

    // Lists of shared datasets keep the row a preset located: only the kind's own query is
    // written again and reopened.
    const bool propria = !m_tipo || m_tipo->fonte == FonteConsulta::Query1;
    if (propria && !Query1.selectSql().join(QString()).trimmed().isEmpty()) {
        Query1.close();
        if (t && t->fonte == FonteConsulta::Query1) {
            QStringList &linhas = Query1.selectSql();
            if (t->ativacaoCompleta) {
                linhas = t->linhas;
            } else if (t->linhaAtivacao >= 0) {
                while (linhas.size() <= t->linhaAtivacao)
                    linhas << QString();
                linhas[t->linhaAtivacao] = ordemAlternativa(*t, Query1) ? t->ativacaoAlternativa : t->textoAtivacao;
            }
            escreveSoAtivo(*t, linhas);
        }
        abre(Query1);
    }
    m_irParaTelaVisivel = t && t->irParaTela;
    ContaTicks = 0;
    BuscaAlterada = false;
    Timer1.start();
}

void TConsulta::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsulta::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsulta::Timer1Timer()
{
    ++ContaTicks;
    if (ContaTicks > TicksAteBuscar && BuscaAlterada && !m_texto.trimmed().isEmpty())
        Busca();
}

void TConsulta::Busca()
{
    const TipoConsulta *t = tipoDoRotulo();
    // The shared price list and SUS table are not narrowed by typing.
    if (m_tipo && (m_tipo->fonte == FonteConsulta::Precos || m_tipo->fonte == FonteConsulta::TabSus)) {
        ContaTicks = 0;
        BuscaAlterada = false;
        return;
    }
    Dataset &ds = *grade();
    const CondicaoBusca c = MontaBusca(m_texto, BuscaParcial, t && t->curingaSoAntes);
    ExecutaBusca(ContaTicks, BuscaAlterada, &ds, [&] {
        ds.close();
        if (t && t->fonte == (&ds == &Query2 ? FonteConsulta::Query2 : FonteConsulta::Query1) && t->linhaBusca >= 0) {
            QStringList &linhas = ds.selectSql();
            while (linhas.size() <= t->linhaBusca)
                linhas << QString();
            if (t->fonte == FonteConsulta::Query2)
                linhas[0] = t->linhas.value(0);
            const QString &modelo = ordemAlternativa(*t, ds) ? t->buscaAlternativa : t->busca;
            linhas[t->linhaBusca] = AplicaModeloBusca(modelo, c.operador);
            escreveSoAtivo(*t, linhas);
            m_valorBusca = c.valor;
            m_linhaBusca = linhas[t->linhaBusca];
            if (c.operador == u"LIKE" && t->indice && buscaPeloIndice(*t, ds, c.valor))
                return;
        }
        abre(ds);
    });
}

// A contains search reads only the rows of the keys the name index offers: the kind's own
// statement on them lists what it would list over the whole table.
bool TConsulta::buscaPeloIndice(const TipoConsulta &tipo, Dataset &ds, const QString &valor)
{
    if (valor.size() > TamanhoMaximoBusca)
        return false;
    const QStringList &linhas = ds.selectSql();
    // A list cut to its first rows ("FIRST n") in the kind's own order takes the first keys;
    // any other takes them all.
    static const QRegularExpression first(QStringLiteral("^\\s*SELECT\\s+FIRST\\s+(\\d+)\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = first.match(linhas.value(0));
    const int pagina = m.hasMatch() ? m.captured(1).toInt() : 0;
    const bool ordemDoIndice = tipo.linhaOrdem >= 0 && linhas.value(tipo.linhaOrdem) == tipo.linhas.value(tipo.linhaOrdem)
                               && linhas.value(tipo.linhaOrdem + 1, QStringLiteral("ASC")).trimmed().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
    return m_indice.lista(ds, tipo.indice(), {valor, tipo.linhaBusca, m_linhaBusca, tipo.chaveIndice, pagina, ordemDoIndice},
                          [&] { abre(ds); });
}

void TConsulta::w_BuscaKeyDown(bool paraCima)
{
    if (m_tipo && (m_tipo->fonte == FonteConsulta::Precos || m_tipo->fonte == FonteConsulta::TabSus))
        return;
    const bool pacientes = m_tipo && m_tipo->fonte == FonteConsulta::Query2;
    Dataset &ds = pacientes ? Query2 : Query1;
    if (!MoveNaLista(ds, paraCima))
        return;
    const QString semFinal = SemBrancosNoFim(m_texto);
    if (semFinal.startsWith(u'%'))
        return;
    const int coluna = pacientes ? 0 : 1;
    if (ds.fieldCount() > coluna)
        emit textoBuscaDefinido(ds.field(coluna).asString());
}

void TConsulta::DBGrid1TitleClick(const QString &campo)
{
    Dataset &ds = *grade();
    const TipoConsulta *t = tipoDoRotulo();
    if (m_tipo && (m_tipo->fonte == FonteConsulta::Precos || m_tipo->fonte == FonteConsulta::TabSus))
        return;
    // Only a column of the list itself becomes an ORDER BY.
    Field *f = ds.findField(campo);
    ds.close();
    if (t && t->linhaOrdem >= 0 && f && &ds == &Query1) {
        QStringList &linhas = ds.selectSql();
        // Ordered another way, the list is no longer the page the name index cut.
        if (t->indice && !m_linhaBusca.isEmpty() && t->linhaBusca >= 0 && t->linhaBusca < linhas.size())
            linhas[t->linhaBusca] = m_linhaBusca;
        while (linhas.size() <= t->linhaOrdem)
            linhas << QString();
        linhas[t->linhaOrdem] = QStringLiteral("ORDER BY ") + f->fieldName();
    }
    abre(ds);
}

void TConsulta::BitBtn1Click()
{
    if (!m_tipo || m_tipo->fonte != FonteConsulta::Query2 || Label3 != m_tipo->rotulo)
        return;
    Query2.checkBrowseMode();
    if (m_dados && Query2.active() && !Query2.isEmpty())
        m_dados->FixaPaciente(Query2.fieldByName("CODIGOPAC").asString());
}

void TConsulta::btnIncluirClick()
{
    Incluir = true;
}

void TConsulta::FormClose()
{
    Timer1.stop();
    TeclaInicial.clear();
    m_indice.solta();
}

bool TConsulta::kitComProdutoInativo(int linha)
{
    const TipoConsulta *t = tipoDoRotulo();
    if (!t || !t->kit || !Query1.active() || linha < 0 || linha >= Query1.rowCount())
        return false;
    Field *pacote = Query1.findField("PACOTE");
    if (!pacote)
        return false;
    const QVariant v = Query1.valueAt(linha, *pacote);
    if (!v.isValid() || v.isNull())
        return false;
    const qlonglong codigo = v.toLongLong();
    auto it = m_kitsInativos.constFind(codigo);
    if (it != m_kitsInativos.cend())
        return *it;
    bool inativo = false;
    ConsultaKit.setParam(QStringLiteral("PACOTE"), codigo);
    for (ConsultaKit.open(); !ConsultaKit.eof() && !inativo; ConsultaKit.next())
        inativo = ConsultaKit.field(0).asString() == QLatin1String("N");
    ConsultaKit.close();
    m_kitsInativos.insert(codigo, inativo);
    return inativo;
}

QVariant TConsulta::le(const QString &propriedade)
{
    const ResultadoConsulta *r = TiposConsulta::resultado(propriedade);
    if (!r)
        throw DataError(QStringLiteral("Propriedade desconhecida: %1").arg(propriedade));
    Dataset &ds = *dataset(r->fonte);
    if (!ds.active())
        throw DataError(QStringLiteral("Operação não permitida com o conjunto de dados fechado"));
    QVariant v;
    if (!ds.isEmpty()) {
        if (r->campo.isEmpty()) {
            v = TiposConsulta::codigoConselho(ds.fieldByName("TIPOCONSELHO").asString());
        } else {
            Field &f = ds.fieldByName(r->campo);
            if (!f.isNull()) {
                switch (r->tipo) {
                case TipoResultado::Inteiro: v = f.asLargeInt(); break;
                case TipoResultado::Texto: v = f.asString(); break;
                // Read exact; callers of this kind take a double.
                case TipoResultado::Real: v = f.asDecimal().toDouble(); break;
                }
            } else if (r->tipo == TipoResultado::Texto) {
                v = QString();
            }
        }
    }
    if (r->fecha)
        ds.close();
    return v;
}

void TConsulta::escreve(const QString &propriedade, const QVariant &valor)
{
    const ResultadoConsulta *r = TiposConsulta::resultado(propriedade);
    if (!r)
        throw DataError(QStringLiteral("Propriedade desconhecida: %1").arg(propriedade));
    if (r->escritor == EscritorResultado::Ignora)
        return;
    Dataset &ds = *dataset(r->fonte);
    abreCompartilhado(ds);
    ds.locate(r->campo, valor);
}

std::optional<QVariantMap> TConsulta::descreve(const QString &rotulo, const QVariant &chave, const QString &campo)
{
    const TipoConsulta *t = TiposConsulta::tipo(rotulo);
    const ResultadoConsulta *r = TiposConsulta::resultadoPadrao(rotulo);
    if (!t || !r || t->fonte != FonteConsulta::Query1 || !chave.isValid() || chave.toString().trimmed().isEmpty())
        return std::nullopt;
    // The key column is one the kind selects (or its own key), never text from outside.
    QString coluna = r->expressaoChave.isEmpty() ? r->campo : r->expressaoChave;
    if (!campo.isEmpty()) {
        bool conhecido = campo.compare(r->campo, Qt::CaseInsensitive) == 0;
        for (const ColunaConsulta &c : t->colunas)
            conhecido = conhecido || campo.compare(c.campo, Qt::CaseInsensitive) == 0;
        if (!conhecido)
            throw DataError(QStringLiteral("Campo desconhecido na consulta %1: %2").arg(rotulo, campo));
        if (campo.compare(r->campo, Qt::CaseInsensitive) != 0)
            coluna = campo;
    }
    QStringList linhas;
    for (const QString &l : t->linhas) {
        if (l.trimmed().startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
            break;
        linhas << l;
    }
    linhas << QStringLiteral("WHERE ") + coluna + QStringLiteral(" = :CHAVE_CONSULTA");
    Query q(transacao(t->banco));
    q.sql() = linhas;
    for (int i = 0; i < q.params().count(); ++i) {
        Param &p = q.params().at(i);
        p.setValue(p.name().compare(QLatin1String("CHAVE_CONSULTA"), Qt::CaseInsensitive) == 0 ? chave
                                                                                              : valorParametro(p.name()));
    }
    if (!AbreDescricao(q))
        return std::nullopt;
    return LinhaDescrita(q);
}
